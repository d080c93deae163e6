/*
 * Runs the content store against a local HTTP server to check downloading by label, caching on
 * disk and updates of the catalogue. Serve publishes bundles with a versioned catalogue, the store
 * starts an asynchronous operation, and Await steps frames until it is done. A bundle counts as
 * cached only when all its files have arrived and match the catalogue. The store, the server and
 * the temporary data directory are shared within one test, and the directory outlives an engine
 * restart.
 */
#include "engine/content/Asset.h"
#include "engine/content/ContentCache.h"
#include "engine/content/ContentStore.h"
#include "engine/net/HttpModule.h"
#include "engine/serialization/Register.h"
#include "support/ContentServer.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::RemoteBundle;
using testsupport::SizeOf;

namespace downloadtest {

class RemoteNote : public Asset {
public:
    std::string _text;
    template <class F>
    void Fields(F& f) {
        f("_text", _text);
    }
};

ENGINE_ASSET(RemoteNote);

// Builds the JSON text that is served as an asset file. The "type" must match the class registered
// with ENGINE_ASSET, or the store could not build the asset from it.
std::string Note(const std::string& text, const std::string& label) {
    return nlohmann::json({{"type", "RemoteNote"}, {"labels", {label}}, {"_text", text}}).dump();
}

const RemoteBundle kParkBundle{"zone2-park", {"zone2"}, {{"zone2/Park.json", Note("park", "zone2")}}};
// The space in "Sub Dir" makes the path one that has to be escaped in a URL and still reach the
// right file.
const RemoteBundle kPierBundle{"zone2-pier", {"zone2"},
                               {{"zone2/Pier.json", Note("pier", "zone2")}, {"zone2/Sub Dir/Dock.json", Note("dock", "zone2")}}};
// Carries another label, so a download of "zone2" must leave it alone.
const RemoteBundle kFarBundle{"far", {"other"}, {{"other/Far.json", Note("far", "other")}}};

class ContentDownloadTest : public testsupport::EngineTest {
protected:
    // Members are built before the constructor body runs, so _server can already give its URL
    // here.
    ContentDownloadTest() : EngineTest({testsupport::FixtureContent()}) { Engine().content().SetContentServerUrl(_server.Url("/content")); }

    ContentStore& Content() { return Engine().content(); }

    void Serve(const std::vector<RemoteBundle>& bundles, const std::string& version = "1") {
        testsupport::ServeContent(_server, bundles, version);
    }

    // Operations advance as frames run, so waiting means stepping. ASSERT_TRUE returns from the
    // function it stands in, which is why this returns void and a failure ends only the helper,
    // not the calling test.
    template <class Operation>
    void Await(const std::shared_ptr<Operation>& operation) {
        ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); })) << "the operation never completed";
    }

    std::vector<std::string> Texts(const std::string& label) {
        std::vector<std::string> texts;
        for (auto* note : Content().LoadAssetsWithLabel<downloadtest::RemoteNote>(label)) texts.push_back(note->_text);
        return texts;
    }

    /// Nothing of the bundle is on disk, not even half-written.
    void ExpectNothingCached(const std::string& bundle) {
        // A second cache object on the same directory serves only to work out the paths. The
        // ".incoming-" folder is where a bundle gathers before it is complete.
        ContentCache cache(Content().CacheDirectory());
        EXPECT_FALSE(std::filesystem::exists(cache.BundleFolder(bundle)));
        EXPECT_FALSE(std::filesystem::exists(cache.Directory() / "bundles" / (".incoming-" + bundle)));
    }

    testsupport::TempDataDirectory _data;
    LocalHttpServer _server;
};

TEST_F(ContentDownloadTest, ALabelDownloadsWithProgressAndItsAssetsLoad) {
    Serve({kParkBundle, kPierBundle, kFarBundle});
    const int64_t total = SizeOf(kParkBundle) + SizeOf(kPierBundle);
    EXPECT_EQ(Content().GetDownloadSizeAsync("zone2")->WaitForCompletion(), total);
    // Asking for the size brings in the catalogue but no asset, so the key is still unknown.
    EXPECT_FALSE(Content().HasAsset("zone2/Park"));

    auto download = Content().DownloadDependenciesAsync("zone2");
    std::vector<DownloadStatus> seen;
    ASSERT_TRUE(StepUntil([&] {
        // The status is read before IsDone, so the call that ends the wait also records the
        // finished state, which seen.back() relies on.
        seen.push_back(download->GetDownloadStatus());
        return download->IsDone();
    }));

    ASSERT_TRUE(download->Succeeded()) << download->Error();
    EXPECT_EQ(download->Result(), total);
    bool midway = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].totalBytes, total);
        if (i > 0) {
            EXPECT_GE(seen[i].downloadedBytes, seen[i - 1].downloadedBytes);
        }
        // At least one sample must lie strictly between 0 and the total. A download that jumped
        // straight to the end would pass the other checks but not this one.
        midway = midway || (seen[i].downloadedBytes > 0 && seen[i].downloadedBytes < total);
    }
    EXPECT_TRUE(midway) << "progress is reported while the download runs";
    EXPECT_EQ(seen.back().downloadedBytes, total);
    EXPECT_FLOAT_EQ(download->Progress(), 1.0f);
    // The texts come in key order: zone2/Park, zone2/Pier, then zone2/Sub Dir/Dock.
    EXPECT_EQ(Texts("zone2"), (std::vector<std::string>{"park", "pier", "dock"}));
    EXPECT_EQ(Content().GetDownloadSize("zone2"), 0);
    EXPECT_EQ(Content().GetDownloadSize("other"), SizeOf(kFarBundle));
    EXPECT_TRUE(_server.RequestsTo("/content/far/other/Far.json").empty());
}

TEST_F(ContentDownloadTest, AFailedDownloadKeepsNothingAndARetryCompletesIt) {
    Serve({kPierBundle});
    // Atomic because the handler runs on a server thread. calls++ yields the old value, so the
    // first request sees 0 and gets the 500, and later ones get the real file.
    std::atomic<int> calls = 0;
    // Registered after Serve, so this handler answers for the file in place of the reply set
    // there.
    _server.Get("/content/zone2-pier/zone2/Sub Dir/Dock.json", [&](const httplib::Request&, httplib::Response& response) {
        if (calls++ == 0) {
            response.status = 500;
            return;
        }
        response.set_content(kPierBundle.files[1].second, "application/json");
    });

    auto failed = Content().DownloadDependenciesAsync("zone2");
    Await(failed);
    EXPECT_FALSE(failed->Succeeded());
    EXPECT_NE(failed->Error().find("zone2/Sub Dir/Dock.json"), std::string::npos) << failed->Error();
    EXPECT_NE(failed->Error().find("500"), std::string::npos) << failed->Error();
    ExpectNothingCached("zone2-pier");
    EXPECT_FALSE(Content().HasAsset("zone2/Pier"));
    // The whole size is due again, since no file of the failed bundle is kept for the retry,
    // whichever of them arrived.
    EXPECT_EQ(Content().GetDownloadSize("zone2"), SizeOf(kPierBundle));

    auto retry = Content().DownloadDependenciesAsync("zone2");
    Await(retry);
    EXPECT_TRUE(retry->Succeeded()) << retry->Error();
    EXPECT_EQ(Texts("zone2"), (std::vector<std::string>{"pier", "dock"}));
}

TEST_F(ContentDownloadTest, ACorruptBundleIsRejected) {
    Serve({kParkBundle});
    std::string good = kParkBundle.files[0].second;
    std::string altered = good;
    // Turns "park" into "bark". The length stays the same, so only the checksum can tell the files
    // apart. The other two cases are one byte too long and one byte too short, and each has its
    // own error text.
    altered[altered.find("park")] = 'b';
    const std::pair<std::string, const char*> cases[] = {
        {altered, "SHA-256"}, {good + " ", "larger than"}, {good.substr(0, good.size() - 1), "holds"}};
    for (const auto& [served, reason] : cases) {
        SCOPED_TRACE(reason);
        // The catalogue still describes the good file, and only the served bytes change from case
        // to case.
        _server.Get("/content/zone2-park/zone2/Park.json", LocalHttpServer::Reply(200, served));
        auto download = Content().DownloadDependenciesAsync("zone2");
        Await(download);
        EXPECT_FALSE(download->Succeeded());
        EXPECT_NE(download->Error().find(reason), std::string::npos) << download->Error();
        ExpectNothingCached("zone2-park");
        EXPECT_FALSE(Content().HasAsset("zone2/Park"));
    }
}

TEST_F(ContentDownloadTest, WithoutAContentServerNothingIsFetched) {
    Serve({kParkBundle});
    Content().SetContentServerUrl("");
    auto size = Content().GetDownloadSizeAsync("zone2");
    auto updates = Content().CheckForCatalogUpdates();
    auto download = Content().DownloadDependenciesAsync("zone2");
    // Checked before any frame is stepped: with no server to ask, all three operations must be
    // complete as soon as they are returned.
    EXPECT_EQ(Engine().GetModule<HttpModule>()->InFlight(), 0u);
    ASSERT_TRUE(size->IsDone() && updates->IsDone() && download->IsDone());
    EXPECT_EQ(size->Result(), 0);
    EXPECT_TRUE(updates->Result().empty());
    EXPECT_TRUE(download->Succeeded());
    EXPECT_EQ(Content().GetDownloadSize("default"), 0);
    // The extra frames would let a request that was merely queued reach the server and show up in
    // its list.
    Step(3);
    EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(ContentDownloadTest, CatalogueUpdatesAreToldByVersion) {
    Serve({kParkBundle});
    auto first = Content().CheckForCatalogUpdates();
    Await(first);
    EXPECT_EQ(first->Result(), std::vector<std::string>{"remote"}) << "nothing is cached yet";
    Await(Content().DownloadDependenciesAsync("zone2"));
    auto same = Content().CheckForCatalogUpdates();
    Await(same);
    EXPECT_TRUE(same->Result().empty());
    // The bundle is the same and only the version differs, which is enough for the catalogue to be
    // listed as newer.
    Serve({kParkBundle}, "2");
    auto newer = Content().CheckForCatalogUpdates();
    Await(newer);
    EXPECT_EQ(newer->Result(), std::vector<std::string>{"remote"});
}

TEST_F(ContentDownloadTest, CachedContentServesTheNextRunOffline) {
    Serve({kParkBundle, kFarBundle});
    auto download = Content().DownloadDependenciesAsync("zone2");
    Await(download);
    ASSERT_TRUE(download->Succeeded()) << download->Error();

    // The old engine goes before the new one is made, so the two never exist together. _data
    // stays, and with it the cache on disk.
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(engine::Engine::Options{testsupport::FixtureContent()});
    testsupport::RefusingPort offline;
    // The fixture's constructor set the URL on the first engine only, so the new one needs its
    // own.
    Content().SetContentServerUrl(offline.Url("/content"));
    Await(Content().InitializeAsync());
    EXPECT_EQ(Texts("zone2"), std::vector<std::string>{"park"});
    // Both run offline side by side: the cached label succeeds without the network, while the
    // label that was never downloaded fails because the catalogue is out of reach.
    auto cached = Content().DownloadDependenciesAsync("zone2");
    auto missing = Content().DownloadDependenciesAsync("other");
    Await(cached);
    Await(missing);
    EXPECT_TRUE(cached->Succeeded()) << cached->Error();
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("catalogue could not be fetched"), std::string::npos) << missing->Error();
}

}  // namespace downloadtest
