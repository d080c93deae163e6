#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The device's unique identifier: the system's machine id where it can be read, else an id
/// made once and kept in device-id in the data directory. That file is not part of the
/// preferences, so wiping them keeps the identifier.
class DeviceIdentifier {
public:
    static constexpr const char* kMachineIdFile = "/etc/machine-id";
    static constexpr const char* kFileName = "device-id";

    static std::string UniqueIdentifier();
    /// The same, reading the machine id from the given file (tests).
    static std::string UniqueIdentifier(const std::filesystem::path& machineIdFile);
};

}  // namespace engine
