/*
 * Answers a level builder's lookups from in-memory maps and notes its build requests as plain
 * strings. A test keeps one TestCatalogue, hands the result of Content() to the code that builds
 * levels together with the JSON text from Record(), and then reads the three lists to see what was
 * asked for and in which order. The callbacks hold a pointer to the catalogue, so it must outlive
 * each LevelContent it gives out and stay at the same address meanwhile.
 */
#pragma once
// A small catalogue for level definitions: breeds "dog" and "cat", services "shower" and
// "grooming", the currencies of the bundle, and builders that only note what they were asked.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/currencies/CurrencyProvider.h"
#include "level/pets/ServiceType.h"
#include "level/rules/levels/LevelContent.h"
#include "level/rules/pets/PetBreed.h"

namespace level_test {

struct TestCatalogue {
    std::map<std::string, std::shared_ptr<Voredude::Gameplay::Pets::PetBreed>> breeds;
    std::map<std::string, std::shared_ptr<Voredude::Gameplay::ServiceType>> services;
    std::vector<std::string> goalsMade;
    std::vector<std::string> defeatConditionsMade;
    std::vector<std::string> levelEndsMade;

    TestCatalogue() {
        for (const char* name : {"dog", "cat"}) {
            auto breed = std::make_shared<Voredude::Gameplay::Pets::PetBreed>();
            breed->SetBreedName(name);
            breeds[name] = breed;
        }
        for (const char* name : {"shower", "grooming"}) {
            auto service = std::make_shared<Voredude::Gameplay::ServiceType>();
            service->Setup(name, name);
            services[name] = service;
        }
    }

    Voredude::Gameplay::Levels::LevelContent Content() {
        Voredude::Gameplay::Levels::LevelContent content;
        // The maps keep ownership and the caller gets a bare pointer, valid while the catalogue
        // keeps that entry. An unknown name gives nullptr, which lets a test try a record with a
        // missing breed.
        content.FindBreed = [this](const std::string& name) -> const Voredude::Gameplay::Pets::PetBreed* {
            auto it = breeds.find(name);
            return it == breeds.end() ? nullptr : it->second.get();
        };
        content.FindService = [this](const std::string& name) -> const Voredude::Gameplay::ServiceType* {
            auto it = services.find(name);
            return it == services.end() ? nullptr : it->second.get();
        };
        // Captures nothing: currencies come from the shared provider, so the answer depends on
        // what that holds and not on this catalogue.
        content.FindCurrency = [](const std::string& id) {
            return Voredude::Currencies::CurrencyProvider::Find(id);
        };
        // Type "EarnCoins" with amount 60 is noted as "EarnCoins:60". The returned pointer is
        // empty, so a test can check the request but has no goal to run.
        content.MakeGoal = [this](const std::string& type, int amount) {
            goalsMade.push_back(type + ":" + std::to_string(amount));
            return std::shared_ptr<Voredude::Gameplay::Goals::Goal>();
        };
        content.MakeDefeatCondition = [this](const std::string& name) {
            defeatConditionsMade.push_back(name);
            return std::shared_ptr<Voredude::Gameplay::Goals::IDefeatCondition>();
        };
        // Both numbers are noted even when one is zero: "Time" with 90 and 0 becomes "Time:90:0".
        content.MakeLevelEnd = [this](const std::string& type, int first, int second) {
            levelEndsMade.push_back(type + ":" + std::to_string(first) + ":" + std::to_string(second));
            return std::shared_ptr<Voredude::Gameplay::Goals::LevelEnd>();
        };
        return content;
    }
};

// A level record that builds with the catalogue; `extra` members are added (replacing).
inline std::string Record(const std::string& goal = R"({"Type": "EarnCoins", "Amount": 60})",
                          const std::string& levelEnd = R"({"Type": "Time", "Amount": 90})") {
    // Both arguments are pasted in as raw text, so each must be a complete JSON value.
    return R"({"PatienceEnabled": true, "ClientSpawning": {"BurstSpawnInterval": 0.5, "TimeBetweenLoops": 5,
      "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]},
                         {"SpawnTime": 4, "PetBreed": "cat", "PetServices": ["grooming", "shower"]}]},
      "Goal": )" +
           goal + R"(, "DefeatConditions": ["PetAnxious"], "LevelEnd": )" + levelEnd + "}";
}

}  // namespace level_test
