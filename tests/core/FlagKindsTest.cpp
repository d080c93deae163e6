/*
 * Checks how the kinds of game flag turn stored text into values and back. Binding gives a flag
 * its record, reads the text, writes it back in normal form and raises Changed; later changes go
 * through the same record. Text that cannot be read leaves the value as it was, and for Currency,
 * Bool and Decimal an error is logged and the original kept in Preferences. The last tests let
 * FlagManager bind a whole list, where flags may lack a record, hold early writes or throw.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/DecimalGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/InstanceLongGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/util/LogExcerpt.h"
#include "engine/serialization/Register.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <locale>

using namespace engine;

namespace game {

/// A kind whose stored text makes it throw, to see the bind carry on.
class ThrowingFlag : public TypedGameFlag<int> {
public:
    void SetFromData(const std::string& text) override {
        if (text == "boom") throw std::runtime_error("cannot read boom");
        Set(1);
    }
    void Reset() override { Set(0); }

protected:
    std::string SerializeValue() const override { return std::to_string(Value()); }
};
ENGINE_ASSET(ThrowingFlag);

namespace {

class FlagKindsTest : public testsupport::GameStateTest {
protected:
    GameFlag* MakeKind(const std::string& kind, const std::string& name = "Flag") {
        if (kind == "Bool") return MakeFlag<BoolGameFlag>(name);
        if (kind == "Int") return MakeFlag<IntGameFlag>(name);
        if (kind == "Currency") return MakeFlag<Currency>(name);
        if (kind == "Decimal") return MakeFlag<DecimalGameFlag>(name);
        if (kind == "String") return MakeFlag<StringGameFlag>(name);
        return MakeFlag<InstanceLongGameFlag>(name);
    }
    static std::shared_ptr<GameFlagData> Record(const std::string& name, const std::string& value) {
        auto record = std::make_shared<GameFlagData>();
        record->name = name;
        record->value = value;
        return record;
    }
};

struct StoredText {
    std::string kind;
    std::string stored;
    std::string rewritten;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoredText.
void PrintTo(const StoredText& t, std::ostream* os) { *os << t.kind << " \"" << t.stored << "\""; }

class StoredTextTest : public FlagKindsTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTextTest, BindingReadsTheStoredTextAndRewritesItInNormalForm) {
    GameFlag* flag = MakeKind(GetParam().kind);
    auto record = Record("Flag", GetParam().stored);
    int changed = 0;
    auto sub = flag->Changed.Subscribe([&] { ++changed; });
    flag->Bind(record);
    EXPECT_EQ(record->value, GetParam().rewritten);
    EXPECT_EQ(flag->GameFlagData(), record);
    EXPECT_EQ(changed, 1);
}

// The flags are new, so unreadable text leaves the starting value: yes gives False, abc gives 0,
// and 2147483648, one above the 32-bit maximum, gives 0 as well. Spaces around numbers and
// switches are dropped but kept in a String, and the decimal 1.50 keeps its last zero. An empty
// String text reads as default.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredTextTest,
    ::testing::Values(StoredText{"Bool", "TRUE", "True"}, StoredText{"Bool", " false ", "False"},
                      StoredText{"Bool", "yes", "False"}, StoredText{"Bool", "", "False"},
                      StoredText{"Int", "42", "42"}, StoredText{"Int", " -7 ", "-7"}, StoredText{"Int", "+5", "5"},
                      StoredText{"Int", "abc", "0"}, StoredText{"Int", "2147483648", "0"},
                      StoredText{"Currency", "-2147483648", "-2147483648"}, StoredText{"Decimal", "1.50", "1.50"},
                      StoredText{"Decimal", " -0.001", "-0.001"}, StoredText{"Decimal", "1,5", "0"},
                      StoredText{"Decimal", "", "0"}, StoredText{"String", "", "default"},
                      StoredText{"String", " Hi there ", " Hi there "}, StoredText{"Instance", "", ""}));

TEST_F(FlagKindsTest, TextThatDoesNotReadKeepsTheCurrentValueAndStillRewritesAndRaises) {
    auto* count = MakeFlag<IntGameFlag>("Count");
    auto* seen = MakeFlag<BoolGameFlag>("Seen");
    auto countRecord = Record("Count", "12");
    auto seenRecord = Record("Seen", "True");
    count->Bind(countRecord);
    seen->Bind(seenRecord);
    int changed = 0;
    // Subscribed after the bind, so the single raise counted below comes from the failed read.
    auto sub = count->Changed.Subscribe([&] { ++changed; });
    count->SetFromData("twelve");
    seen->SetFromData("maybe");
    EXPECT_EQ(count->Value(), 12);
    EXPECT_TRUE(seen->Value());
    EXPECT_EQ(countRecord->value, "12");
    EXPECT_EQ(seenRecord->value, "True");
    EXPECT_EQ(changed, 1);
}

struct UnreadableText {
    std::string kind;
    std::string stored;
};

void PrintTo(const UnreadableText& t, std::ostream* os) { *os << t.kind << " \"" << LogExcerpt(t.stored) << "\""; }

class UnreadableTextTest : public FlagKindsTest, public ::testing::WithParamInterface<UnreadableText> {};

TEST_P(UnreadableTextTest, IsLoggedByFlagNameAndKeptAsideOutsideTheSave) {
    GameFlag* flag = MakeKind(GetParam().kind, "Coins");
    auto record = Record("Coins", GetParam().stored);
    LogCapture log;
    flag->Bind(record);
    // Rewriting the record loses the original text, so this copy in Preferences, under the prefix
    // and flag name, is what remains of it.
    EXPECT_EQ(Preferences::GetString(std::string(GameFlag::kUnreadablePrefix) + "Coins"), GetParam().stored);
    EXPECT_NE(record->value, GetParam().stored) << "the record is still rewritten in normal form";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, spdlog::level::err);
    EXPECT_NE(log.Lines()[0].text.find("flag 'Coins'"), std::string::npos) << log.Lines()[0].text;
    // One text holds a NUL, which must not reach the log line unchanged.
    EXPECT_EQ(log.Lines()[0].text.find('\0'), std::string::npos);
}

// The explicit length of 7 keeps the NUL and what follows; without it the string would end at 10,
// which is a readable number.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableTextTest,
    ::testing::Values(UnreadableText{"Currency", "1e400"}, UnreadableText{"Currency", "99999999999999999999"},
                      UnreadableText{"Currency", "2147483648"}, UnreadableText{"Currency", "NaN"},
                      UnreadableText{"Currency", std::string("10\0junk", 7)}, UnreadableText{"Bool", "maybe"},
                      UnreadableText{"Decimal", "1,5"}));

TEST_F(FlagKindsTest, ReadableTextsKeepNothingAsideAndAnUnreadableOneIsKeptOnce) {
    auto* coins = MakeFlag<Currency>("Coins");
    auto* seen = MakeFlag<BoolGameFlag>("Seen");
    const std::string aside = std::string(GameFlag::kUnreadablePrefix) + "Coins";
    // Spaces are removed and an empty text becomes False, but both read without error, so neither
    // is kept aside.
    coins->Bind(Record("Coins", " 12 "));
    seen->Bind(Record("Seen", ""));
    EXPECT_FALSE(Preferences::HasKey(aside));
    EXPECT_FALSE(Preferences::HasKey(std::string(GameFlag::kUnreadablePrefix) + "Seen"));

    // A launch that never saved finds the same text again; a new one goes beside the first.
    coins->Bind(Record("Coins", "lots"));
    // Same text as the copy already kept, so no second key appears; the different text after it
    // gets the suffix .1.
    coins->Bind(Record("Coins", "lots"));
    coins->Bind(Record("Coins", "heaps"));
    EXPECT_EQ(Preferences::GetString(aside), "lots");
    EXPECT_EQ(Preferences::GetString(aside + ".1"), "heaps");
    EXPECT_FALSE(Preferences::HasKey(aside + ".2"));
    // The 12 from the first bind lasts through three unreadable ones.
    EXPECT_EQ(coins->Value(), 12);
}

TEST_F(FlagKindsTest, SetRewritesTheRecordAndRaisesChangedThenFlagChangedEveryTime) {
    auto* flag = MakeFlag<IntGameFlag>("Count");
    auto record = Record("Count", "");
    flag->Bind(record);
    std::vector<std::string> events;
    auto a = flag->Changed.Subscribe([&] { events.push_back("Changed"); });
    auto b = flag->FlagChanged.Subscribe([&](GameFlag* f) { events.push_back("FlagChanged " + f->name()); });
    flag->Set(-3);
    // Setting an equal value still counts as a change, so listeners must expect repeated events.
    flag->Set(-3);
    EXPECT_EQ(record->value, "-3");
    EXPECT_EQ(events, (std::vector<std::string>{"Changed", "FlagChanged Count", "Changed", "FlagChanged Count"}));
}

TEST_F(FlagKindsTest, ModifyWrapsAtTheIntegerLimitsLikeThePlatform) {
    auto* flag = MakeFlag<IntGameFlag>("Count");
    flag->Bind(Record("Count", "2147483647"));
    // 2147483647 plus 1 becomes -2147483648, in the value and the record. Plain signed addition
    // would be undefined behaviour in C++ here, so the wrap has to be made deliberately.
    flag->Modify(1);
    EXPECT_EQ(flag->Value(), INT32_MIN);
    EXPECT_EQ(flag->GameFlagData()->value, "-2147483648");
}

// A locale whose numbers use a decimal comma and group separators, as a German user's would.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character value 3 asks for groups of three digits, so a stream using this locale would
    // print 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(FlagKindsTest, NumbersAreWrittenAndReadInTheInvariantFormWhateverTheUserLocale) {
    // The new locale takes ownership of the facet, so nothing deletes it here.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    auto* price = MakeFlag<DecimalGameFlag>("Price");
    auto* count = MakeFlag<IntGameFlag>("Count");
    auto priceRecord = Record("Price", "1234.50");
    auto countRecord = Record("Count", "1234567");
    price->Bind(priceRecord);
    count->Bind(countRecord);
    price->SetFromData("1234,50");  // the user's form is not a stored form
    // The old locale comes back once the binds and the read have run under the other one, so later
    // tests are not affected.
    std::locale::global(previous);
    EXPECT_EQ(priceRecord->value, "1234.50");
    EXPECT_EQ(price->Value().Scale(), 2);
    EXPECT_EQ(countRecord->value, "1234567");
}

TEST_F(FlagKindsTest, AResetTextFlagStoresAnEmptyTextThatReadsBackAsDefault) {
    auto* flag = MakeFlag<StringGameFlag>("Nickname");
    auto record = Record("Nickname", "Rex");
    flag->Bind(record);
    flag->Reset();
    EXPECT_EQ(flag->Value(), "");
    EXPECT_EQ(record->value, "");
    // Binding again stands for a reload: the empty text left by Reset turns into default, so a
    // reset does not read back as empty.
    flag->Bind(record);
    EXPECT_EQ(flag->Value(), "default");
}

TEST_F(FlagKindsTest, InstanceRecordsAreJoinedByBarsInInsertionOrderAndReadBack) {
    auto* flag = MakeFlag<InstanceLongGameFlag>("ContainerOpenTimestamps");
    auto record = Record("ContainerOpenTimestamps", "");
    flag->Bind(record);
    flag->SetData("zeta", 1700000000123);
    flag->SetData("alpha", -1);
    // A second write for zeta changes its data in place, so it stays ahead of alpha.
    flag->SetData("zeta", 5);
    EXPECT_EQ(record->value, R"({"InstanceID":"zeta","Data":5}|{"InstanceID":"alpha","Data":-1})");

    auto* copy = MakeFlag<InstanceLongGameFlag>("Copy");
    // The added bars produce empty pieces, which are skipped and do not return when the record is
    // rewritten.
    copy->Bind(Record("Copy", "|" + record->value + "||"));
    int64_t data = 42;
    EXPECT_TRUE(copy->GetData("alpha", data));
    EXPECT_EQ(data, -1);
    // A miss returns false and sets the output to 0, so the -1 from the call before does not
    // linger.
    EXPECT_FALSE(copy->GetData("missing", data));
    EXPECT_EQ(data, 0);
    EXPECT_EQ(copy->GameFlagData()->value, record->value);
}

TEST_F(FlagKindsTest, AnUnreadableInstanceTextIsLoggedAndLeavesFlagAndRecordAsTheyWere) {
    // The first text breaks in its second piece and the second repeats the id a. Both begin with a
    // good entry, which shows that nothing is taken over until the whole text has been read.
    for (const std::string text : {R"({"InstanceID":"a","Data":1}|not json)",
                                   R"({"InstanceID":"a","Data":1}|{"InstanceID":"a","Data":2})"}) {
        auto* flag = MakeFlag<InstanceLongGameFlag>("Timestamps");
        flag->Bind(Record("Timestamps", R"({"InstanceID":"b","Data":7})"));
        int changed = 0;
        auto sub = flag->Changed.Subscribe([&] { ++changed; });
        LogCapture log;
        flag->SetFromData(text);
        EXPECT_TRUE(log.Contains("Failed to parse data for flag Timestamps: " + text, spdlog::level::err)) << text;
        int64_t data = 0;
        EXPECT_TRUE(flag->GetData("b", data));
        EXPECT_EQ(flag->GameFlagData()->value, R"({"InstanceID":"b","Data":7})");
        // Unlike the number kinds, a failed read here raises nothing.
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(FlagKindsTest, AWriteBeforeTheBindIsKeptInMemoryLoggedAndSavedWhenTheBindCreatesTheRecord) {
    auto* seen = MakeFlag<BoolGameFlag>("IntroSeen");
    auto* nickname = MakeFlag<StringGameFlag>("Nickname");
    auto* coins = MakeFlag<Currency>("Coins");
    auto* manager = testsupport::MakeGameRoot({"FlagManager"})->GetComponentInChildren<FlagManager>();
    Step();
    int changed = 0;
    auto sub = seen->Changed.Subscribe([&] { ++changed; });
    LogCapture log;
    seen->Set(true);
    nickname->Set("Rex");
    coins->Set(40);
    EXPECT_TRUE(seen->Value());
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(log.Contains("Flag 'IntroSeen' was set to 'True' before its saved record was bound", spdlog::level::err));

    engine::SharedList<GameFlagData> records;
    records.Add(Record("Coins", "7"));  // a stored text wins over the early write
    manager->Bind(records);
    // IntroSeen and Nickname had no record in the list, so the bind makes one from the early
    // value. Nickname therefore stays Rex and is not read as an empty text, which would give
    // default. Coins has a stored 7 that replaces the early 40.
    EXPECT_TRUE(seen->Value());
    EXPECT_EQ(seen->GameFlagData()->value, "True");
    EXPECT_EQ(nickname->Value(), "Rex");
    EXPECT_EQ(coins->Value(), 7);
}

TEST_F(FlagKindsTest, AKindThatFailsWhileBindingIsLoggedAndTheBindGoesOn) {
    MakeFlag<ThrowingFlag>("Boom");
    // The name sorts after Boom and its record is added later, so this flag comes second in either
    // order.
    auto* after = MakeFlag<IntGameFlag>("ZAfter");
    auto* manager = testsupport::MakeGameRoot({"FlagManager"})->GetComponentInChildren<FlagManager>();
    Step();
    engine::SharedList<GameFlagData> records;
    auto boom = Record("Boom", "boom");
    records.Add(boom);
    records.Add(Record("ZAfter", "3"));
    LogCapture log;
    manager->Bind(records);
    EXPECT_TRUE(log.Contains("GAME FLAG BOUND ERROR: Boom with value boom and it is a typeof ThrowingFlag",
                             spdlog::level::err));
    EXPECT_EQ(after->Value(), 3);
    // The flag that threw is attached to its record all the same.
    EXPECT_EQ(manager->Get("Boom")->GameFlagData(), boom);
}

}  // namespace
}  // namespace game
