#pragma once
// Stand-in for the mobile backend suite's start-up surface: the suite's log level. The
// dependency check and repair live with the backend's other stand-ins
// (engine/backend/BackendDependencies.h).
namespace engine::sdk {

enum class BackendLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class MobileBackend {
public:
    static MobileBackend& Instance();

    void SetLogLevel(BackendLogLevel level) { logLevel_ = level; }
    BackendLogLevel LogLevel() const { return logLevel_; }
    void Reset() { *this = MobileBackend(); }

private:
    BackendLogLevel logLevel_ = BackendLogLevel::Info;
};

}  // namespace engine::sdk
