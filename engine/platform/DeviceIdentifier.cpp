/*
 * Returns the machine id if its file yields one; only otherwise is the data directory resolved,
 * and created if missing, to read or make the stored id.
 */
#include "engine/platform/DeviceIdentifier.h"

#include "engine/platform/DataDirectory.h"
#include "engine/platform/internal/StoredId.h"

namespace engine {

std::string DeviceIdentifier::UniqueIdentifier() { return UniqueIdentifier(kMachineIdFile); }

std::string DeviceIdentifier::UniqueIdentifier(const std::filesystem::path& machineIdFile) {
    if (auto machineId = detail::ReadTrimmedFile(machineIdFile)) return *machineId;
    return detail::ReadOrCreateId(DataDirectory::Path() / kFileName, "device identifier");
}

}  // namespace engine
