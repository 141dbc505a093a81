#pragma once
// A bug report and its parts: each info captures one aspect of the game or the device when it
// is made, and serialises as an object of its public fields, in their order.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace ZizivodiVuruv::BugReports::Interfaces {

class IReportInfo {
public:
    virtual ~IReportInfo() = default;
    virtual engine::Task<void> Create() = 0;
    // The info's public fields, named as the fields, in declaration order.
    virtual nlohmann::ordered_json ToJson() const = 0;
};

class IReport {
public:
    virtual ~IReport() = default;
    virtual const std::vector<std::shared_ptr<IReportInfo>>& ReportInfos() const = 0;
    virtual void Add(std::shared_ptr<IReportInfo> info) = 0;
};

class IReportBuilder {
public:
    virtual ~IReportBuilder() = default;
    virtual std::shared_ptr<IReport> Build() = 0;
};

class IReportFormatter {
public:
    virtual ~IReportFormatter() = default;
    virtual engine::Task<std::string> Format(std::shared_ptr<IReport> report) = 0;
};

class IReportSender {
public:
    virtual ~IReportSender() = default;
    virtual void Send(std::shared_ptr<IReport> report) = 0;
};

}  // namespace ZizivodiVuruv::BugReports::Interfaces

namespace ZizivodiVuruv::BugReports {

// An info whose data is all taken in its constructor.
class ReportInfo : public Interfaces::IReportInfo {
public:
    engine::Task<void> Create() override { co_return; }
};

// An info that fetches its data when the report is formatted.
class AsyncReportInfo : public Interfaces::IReportInfo {};

class Report final : public Interfaces::IReport {
public:
    const std::vector<std::shared_ptr<Interfaces::IReportInfo>>& ReportInfos() const override {
        return reportInfos;
    }
    void Add(std::shared_ptr<Interfaces::IReportInfo> info) override {
        reportInfos.push_back(std::move(info));
    }

private:
    std::vector<std::shared_ptr<Interfaces::IReportInfo>> reportInfos;
};

}  // namespace ZizivodiVuruv::BugReports
