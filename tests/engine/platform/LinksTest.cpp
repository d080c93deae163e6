/*
 * Checks which addresses Links::OpenURL passes on, how the launch command is put together and what
 * happens when there is no window. A LinkRecorder collects the launches and a LogCapture the
 * messages, so an outcome can be read from the return value, the launch list and the log together.
 */
#include "engine/Log.h"
#include "engine/platform/Links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(LinksTest, OnlyWebAndMailLinksAreHandedToTheSystemHandler) {
    struct Case {
        std::string address;
        bool opened;
    };
    // A web or mail scheme is not enough: an address with nothing after the scheme, without the
    // double slash or with a line break is refused too. The scheme's letter case does not matter.
    const Case cases[] = {
        {"http://example.org/privacy", true},
        {"https://example.org/terms", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:help@example.org?subject=Hi&body=Player%3A%20abc", true},
        {"", false},
        {"http://", false},
        {"mailto:", false},
        {"http:example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://example.org/\nsecond line", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Made anew for each case, so the launches and messages checked belong to this address
        // alone.
        LinkRecorder recorder;
        LogCapture capture;
        EXPECT_EQ(Links::OpenURL(c.address), c.opened);
        EXPECT_EQ(recorder.Launches().size(), c.opened ? 1u : 0u);
        EXPECT_EQ(capture.Contains("only http, https and mailto links are opened", spdlog::level::err), !c.opened);
    }
}

TEST(LinksTest, TheAddressIsOneArgumentExactlyAsGiven) {
    LinkRecorder recorder;
    const std::string address = "https://example.org/a b?q=$(rm -rf ~)&x=`id`;echo 'hi' | cat";
    ASSERT_TRUE(Links::OpenURL(address));
    ASSERT_EQ(recorder.Launches().size(), 1u);
    // Splitting the address at its spaces, or quoting it for a shell, would change this vector.
    EXPECT_EQ(recorder.Launches()[0], (std::vector<std::string>{"xdg-open", address}));
    EXPECT_EQ(recorder.Addresses(), (std::vector<std::string>{address}));
}

TEST(LinksTest, WithoutAWindowALinkIsOnlyLogged) {
    Links::SetLauncher({});  // the real handler, which a window would hand the link to
    Links::SetWindowOpen(false);
    LogCapture capture;
    EXPECT_FALSE(Links::OpenURL("https://example.org/privacy"));
    EXPECT_TRUE(capture.Contains("No window to open the link in: https://example.org/privacy"));
    EXPECT_FALSE(capture.Contains("Opening "));
}

}  // namespace
}  // namespace engine
