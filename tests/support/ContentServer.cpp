/*
 * Turns in-memory bundles into a small content server: each file gets its own route, and a
 * catalogue describing the bundles is published last, once every size and digest is known.
 */
#include "support/ContentServer.h"

#include "engine/util/Sha256.h"

#include <nlohmann/json.hpp>

namespace testsupport {

int64_t SizeOf(const RemoteBundle& bundle) {
    int64_t size = 0;
    for (const auto& [path, body] : bundle.files) size += static_cast<int64_t>(body.size());
    return size;
}

void ServeContent(LocalHttpServer& server, const std::vector<RemoteBundle>& bundles, const std::string& version,
                  const std::string& root) {
    nlohmann::json catalog = {{"name", "remote"}, {"version", version}, {"bundles", nlohmann::json::array()}};
    for (const auto& bundle : bundles) {
        // The digest covers the file bodies joined in list order with nothing between them, so
        // "ab" and "c" hash as "abc". Paths are left out, but reordering the files can change the
        // digest.
        std::string joined;
        nlohmann::json assets = nlohmann::json::array();
        for (const auto& [path, body] : bundle.files) {
            joined += body;
            assets.push_back(path);
            server.Get(root + "/" + bundle.name + "/" + path, LocalHttpServer::Reply(200, body));
        }
        catalog["bundles"].push_back({{"name", bundle.name},
                                      {"labels", bundle.labels},
                                      {"size", SizeOf(bundle)},
                                      {"sha256", engine::Sha256::HexDigest(joined)},
                                      {"assets", assets}});
    }
    server.Get(root + "/catalog.json", LocalHttpServer::Reply(200, catalog.dump()));
}

}  // namespace testsupport
