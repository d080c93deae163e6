/*
 * Checks that a device's identifier is the trimmed text of its machine-id file, or a generated
 * GUID that later calls return again when that file gives no text. Both the machine-id file and
 * the kFileName file are looked for in a temporary data directory.
 */
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/Preferences.h"
#include "engine/util/Guid.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

class DeviceIdentifierTest : public ::testing::Test {
protected:
    std::filesystem::path WriteMachineId(const std::string& text) {
        std::filesystem::path file = _data.Path() / "machine-id";
        std::ofstream(file) << text;
        return file;
    }
    testsupport::TempDataDirectory _data;
};

TEST_F(DeviceIdentifierTest, TheMachineIdIsReadTrimmed) {
    EXPECT_EQ(DeviceIdentifier::UniqueIdentifier(WriteMachineId("  4c1f0e2a9b\n")), "4c1f0e2a9b");
    EXPECT_FALSE(std::filesystem::exists(_data.Path() / DeviceIdentifier::kFileName));
}

TEST_F(DeviceIdentifierTest, WithoutAMachineIdOneIsMadeOnceAndOutlivesThePreferences) {
    Preferences::Reload();
    // An absent file and one holding only whitespace must both lead to a generated identifier.
    const std::filesystem::path unreadable[] = {_data.Path() / "missing", WriteMachineId(" \n")};
    for (const auto& machineId : unreadable) {
        SCOPED_TRACE(machineId.string());
        // Each round starts without a stored identifier, so the second case cannot pick up the one
        // left by the first.
        std::filesystem::remove(_data.Path() / DeviceIdentifier::kFileName);
        std::string first = DeviceIdentifier::UniqueIdentifier(machineId);
        EXPECT_TRUE(Guid::IsValidText(first)) << first;
        Preferences::DeleteAll();
        Preferences::Save();
        EXPECT_EQ(DeviceIdentifier::UniqueIdentifier(machineId), first);
    }
}

}  // namespace
