#pragma once

#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/persistence/LocalPersistenceStorageService.h"
#include "tests/game/persistence/TestComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/SettleWrites.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Persistence::Testing {

/// A level storage ("_levels", "_1") in a temporary folder, on a frame loop of its own.
class StorageFixture : public ::testing::Test {
protected:
    void TearDown() override {
        Settle();
        storage.reset();
        loop.Step(1); // the cancelled queue loops unwind
    }

    LocalPersistenceStorageService& Make(std::shared_ptr<PersistenceData> layout = TestData(),
                                         std::string postfix = "_levels", std::string ending = "_1") {
        Settle();
        storage = std::make_unique<LocalPersistenceStorageService>(std::move(layout), dir.Path(),
                                                                   PersistentObjectJsonConverter::Modules{TestRegistry()});
        storage->SetFileNamePostfix(std::move(postfix));
        storage->SetFileNameEnding(std::move(ending));
        return *storage;
    }

    LocalPersistenceStorageService& Start(std::shared_ptr<PersistenceData> layout = TestData()) {
        Make(std::move(layout)).Init();
        MarkLog();
        return *storage;
    }

    /// Steps frames (real time passes: writes run on a worker) until no write runs, including
    /// the follow-ups the queue loops start.
    void Settle() {
        if (!storage)
            return;
        ::Tarnvale::Testing::SettleWrites(loop, [&] { return storage->IsSaving(); });
    }

    /// Steps frames while `condition()` holds, sleeping a little between them; false on time-out.
    template <typename Condition>
    bool StepWhile(Condition&& condition, int maxMilliseconds = 10000) {
        return ::Tarnvale::Testing::StepWhile(loop, std::forward<Condition>(condition), maxMilliseconds);
    }

    template <typename Task>
    bool StepUntilCompleted(Task& task) {
        return StepWhile([&] { return !task.IsCompleted(); });
    }

    /// Log lines before this call are not counted by CountLines.
    void MarkLog() { _logMark = log.Lines().size(); }

    std::filesystem::path PathOf(PersistenceType type) const { return storage->MainFilePath(type); }

    std::string FileText(PersistenceType type) const { return ReadText(PathOf(type)); }

    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, const std::string& text);

    int CountLines(Engine::LogLevel level, const std::string& text) const {
        int count = 0;
        const auto lines = log.Lines();
        for (size_t i = _logMark; i < lines.size(); ++i)
            count += lines[i].level == level && lines[i].text == text ? 1 : 0;
        return count;
    }

    std::shared_ptr<PersistentObject> Object(int n, PersistenceType type = PersistenceType::WorldObject) {
        auto object = std::make_shared<PersistentObject>(PersistenceId::CreateWithGuidString(GuidText(n), type));
        storage->Add(object);
        return object;
    }

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Tarnvale::Testing::LogCapture log;
    std::unique_ptr<LocalPersistenceStorageService> storage;

private:
    size_t _logMark = 0;
};

} // namespace Tarnvale::Persistence::Testing
