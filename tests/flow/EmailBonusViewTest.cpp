/*
 * Plays through the e-mail sign-up screen as a user would, by pressing buttons and typing, and
 * checks three results: the error shown, the saved flag and gems, and the calls made to the
 * engagement service. A recording double stands in for that service and must be in place before
 * Launch, since binding the save already sends calls. The tests compare its filtered list in full,
 * so the order of the calls counts.
 */
#include "OptionsFixture.h"

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class EmailBonusViewTest : public flowtest::OptionsTest {
protected:
    EmailBonusViewTest() : engagement(std::make_shared<testsupport::RecordingEngagement>()), useEngagement(engagement) {}

    // Opens the screen by way of the options and waits half a second before checking that it is
    // visible. A failed assertion leaves only this helper, not the test that called it.
    void OpenSignUp() {
        OpenOptions();
        Press("OptionsView/SignUp");
        StepSeconds(0.5);
        ASSERT_TRUE(Visible("EmailBonusView"));
    }
    void Submit(const std::string& email) {
        // Emptied first so that an earlier address cannot mix with the new one, and without
        // raising a change event.
        driver.Find("UI MANAGER/Canvas/EmailBonusView/Form/Email")->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        ASSERT_TRUE(driver.Type("UI MANAGER/Canvas/EmailBonusView/Form/Email", email));
        Press("EmailBonusView/Form/Submit");
    }
    engine::Text& Error() {
        return *driver.Find("UI MANAGER/Canvas/EmailBonusView/Form/Error")->GetComponent<engine::Text>();
    }
    // Lists the recorded calls as a name followed by its JSON, leaving out user changes and the
    // zone attributes. The JSON library writes object keys in alphabetical order, which is why
    // "attribute" comes before "value" in the expected strings.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& call : engagement->Calls()) {
            if (call.call == "changeUser") continue;
            if (call.fields.value("attribute", "").starts_with("Zone Unlocked ")) continue;  // sent at every bind
            out.push_back(call.call + " " + call.fields.dump());
        }
        return out;
    }
    BoolGameFlag& SignedUp() { return *Flag("EmailSubmitted"); }

    // Members are initialized in the order they are declared, and useEngagement is built from this
    // pointer, so it has to stay first.
    std::shared_ptr<testsupport::RecordingEngagement> engagement;
    testsupport::UseBackend<engine::EngagementService> useEngagement;
};

TEST_F(EmailBonusViewTest, TheAddressIsCheckedThenTheTermsAndOnlyThenSubscribedAndPaid) {
    Launch();
    EXPECT_EQ(Calls(), (std::vector<std::string>{R"(setCustomAttribute {"attribute":"Completed Sign-up","value":"No"})"}));
    OpenSignUp();
    // The error is hidden by making it transparent, so the tests look at its alpha and not only at
    // its text.
    EXPECT_EQ(Error().color().a, 0.0f);

    // A dot right before the @ makes the address invalid. The terms are not accepted either, so
    // the message also shows that the format is checked first.
    Submit("jane.@example.com");
    EXPECT_EQ(Error().text(), "Invalid email Format");
    EXPECT_EQ(Error().color().a, 1.0f);
    Submit("jane@example.com");
    EXPECT_EQ(Error().text(), "Must accept terms and conditions");
    EXPECT_FALSE(SignedUp().Value());
    EXPECT_EQ(Calls().size(), 1u) << "nothing is sent before the terms are accepted";

    // Read before the paying submit, so that the check below measures the 25 gems added and not a
    // fixed balance.
    const int gems = Engine().content().LoadAsset<IntGameFlag>("flags/Gems")->Value();
    // The same address failed a moment ago; accepting the terms is the only difference.
    Press("EmailBonusView/Form/Terms");
    Submit("jane@example.com");
    EXPECT_EQ(Error().color().a, 0.0f);
    EXPECT_TRUE(SignedUp().Value());
    // The first entry dates from the launch. The address is sent before the subscription, the
    // sign-up attribute follows, and the currency totals come last.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           R"(setCustomAttribute {"attribute":"Completed Sign-up","value":"No"})",
                           R"(setEmail {"email":"jane@example.com"})",
                           R"(setEmailSubscription {"state":"optedIn"})",
                           R"(setCustomAttribute {"attribute":"Completed Sign-up","value":"Yes"})",
                           // the bonus gems reach the currency attributes
                           R"(setCustomAttribute {"attribute":"Coin total","value":0})",
                           R"(setCustomAttribute {"attribute":"Diamond total","value":25})",
                           R"(setCustomAttribute {"attribute":"Total spend in Gems","value":0})",
                           R"(setCustomAttribute {"attribute":"Total spend in Coins","value":0})",
                       }));
    EXPECT_EQ(Engine().content().LoadAsset<IntGameFlag>("flags/Gems")->Value(), gems + 25);
    EXPECT_FALSE(Active("EmailBonusView/Form"));
    EXPECT_TRUE(Active("EmailBonusView/Thanks"));
    EXPECT_FALSE(Active("OptionsView/SignUp")) << "offered no more";
}

TEST_F(EmailBonusViewTest, LeavingClearsTheFormQuietly) {
    Launch();
    OpenSignUp();
    // Leaves both a text and a visible error behind, so that the exit has something to clear.
    Submit("not an address");
    auto* input = driver.Find("UI MANAGER/Canvas/EmailBonusView/Form/Email")->GetComponent<engine::InputField>();
    int changes = 0;
    // Added after the typing, so the count covers only what leaving the screen does; the text must
    // become empty without an event.
    input->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    Press("EmailBonusView/Exit");
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Error().color().a, 0.0f);
}

TEST_F(EmailBonusViewTest, APlayerWhoSignedUpIsNotOfferedTheScreenAgain) {
    GameData data(1);
    auto record = std::make_shared<GameFlagData>();
    record->name = "EmailSubmitted";
    record->value = "True";
    data.GameFlagDatas.Add(record);
    // The save is written before Launch so that the bind reads the flag as already set. The
    // sign-up button is then hidden, and the one call left in the list reports "Yes".
    engine::Preferences::SetString(GamePersistence::kGameDataKey, engine::ToJson(data));
    Launch();
    EXPECT_FALSE(Active("OptionsView/SignUp"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{R"(setCustomAttribute {"attribute":"Completed Sign-up","value":"Yes"})"}));
}

}  // namespace
}  // namespace game
