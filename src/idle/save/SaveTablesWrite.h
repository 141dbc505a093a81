#pragma once
// Several save modules' tables replaced in one transaction of "SaveData.db", so that a change
// that spans modules (a won level's progress, its coins and a pending shop reward) is either
// all there after a kill or not at all. The caller works out each table's rows as they will be
// after the change, queues the write, and only then changes the modules in memory: their own
// writes, queued after this one, store the same rows again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "persistence/DatabaseRequests.h"
#include "persistence/IDatabase.h"

namespace Voredude::Idle::Save {

class SaveTablesWrite {
public:
    // Replaces the table of TDao with the rows.
    template <ZizivodiVuruv::Database::DatabaseRecord TDao>
    SaveTablesWrite& Replace(std::vector<TDao> rows) {
        _steps.push_back(
            [rows = std::move(rows)](ZizivodiVuruv::Database::DatabaseRequestContext& database,
                                     ZizivodiVuruv::Database::ObjectTableConnection& connection) {
                database.AssureTableExistence<std::vector<TDao>>();
                connection.DeleteAll<TDao>();
                for (const auto& row : rows) connection.InsertOrReplace(row);
            });
        if (!_makeRequest) {
            _makeRequest = [](ZizivodiVuruv::Database::DatabaseRequestContext& context, Steps steps) {
                return std::static_pointer_cast<ZizivodiVuruv::Database::IDatabaseRequest>(
                    std::make_shared<Request<TDao>>(context, std::move(steps)));
            };
        }
        return *this;
    }

    // Queues the one request. False (logged with `what`) when there is no save database or it
    // cannot take the request: the modules then write themselves one after the other.
    bool Enqueue(ZizivodiVuruv::Database::IDatabase* database, const std::string& what) {
        auto* context = dynamic_cast<ZizivodiVuruv::Database::DatabaseRequestContext*>(database);
        if (!context || !_makeRequest) {
            engine::Log::Warning("[SaveTablesWrite] No save database for " + what +
                                 ": its tables are written one after the other");
            return false;
        }
        try {
            database->EnqueueRequest(_makeRequest(*context, std::move(_steps)));
            return true;
        } catch (const std::exception& e) {
            // A closed database: the modules still change and write themselves again later.
            engine::Log::Error("[SaveTablesWrite] " + what + " could not be queued: " + e.what());
            return false;
        }
    }

private:
    using Step = std::function<void(ZizivodiVuruv::Database::DatabaseRequestContext&,
                                    ZizivodiVuruv::Database::ObjectTableConnection&)>;
    using Steps = std::vector<Step>;

    template <typename TFirst>
    class Request final : public ZizivodiVuruv::Database::WriteRequest<std::vector<TFirst>> {
    public:
        Request(ZizivodiVuruv::Database::DatabaseRequestContext& database, Steps steps)
            : ZizivodiVuruv::Database::WriteRequest<std::vector<TFirst>>(
                  database, "Failed to save the combined change ({0}) with error {1}"),
              _steps(std::move(steps)) {}

    protected:
        void ExecuteTransaction(ZizivodiVuruv::Database::ObjectTableConnection& connection) override {
            for (auto& step : _steps) step(this->Database(), connection);
        }

    private:
        Steps _steps;
    };

    Steps _steps;
    std::function<std::shared_ptr<ZizivodiVuruv::Database::IDatabaseRequest>(
        ZizivodiVuruv::Database::DatabaseRequestContext&, Steps)>
        _makeRequest;
};

}  // namespace Voredude::Idle::Save
