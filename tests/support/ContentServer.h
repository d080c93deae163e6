#pragma once

#include "support/LocalHttpServer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// A bundle of remote content as a test serves it: asset files by path under the bundle.
struct RemoteBundle {
    std::string name;
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> files;
};

int64_t SizeOf(const RemoteBundle& bundle);

/// Serves these bundles as a content server at root on the server: catalog.json (named
/// "remote", with their true sizes and digests) and every file. Serving again replaces it.
void ServeContent(LocalHttpServer& server, const std::vector<RemoteBundle>& bundles, const std::string& version = "1",
                  const std::string& root = "/content");

}  // namespace testsupport
