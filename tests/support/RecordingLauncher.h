/*
 * A launch service for tests that starts nothing: each call appends its argument to a public
 * vector and returns Status::Ok(), so a test reads back what the program asked for, in order.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Launcher.h"

namespace solvane::testing {

// Starts nothing: keeps what it was asked to launch, start or open.
class RecordingLauncher final : public LaunchService {
public:
    Status Launch(const LaunchRequest& request) override {
        requests.push_back(request);
        // The callback runs after the request is stored, so code in it already sees this request
        // in `requests`.
        if (onLaunch) {
            onLaunch();
        }
        return Status::Ok();
    }
    Status StartProgram(const std::filesystem::path& program, const std::filesystem::path&) override {
        programs.push_back(program);
        return Status::Ok();
    }
    Status OpenWebPage(const std::string& url) override {
        webPages.push_back(url);
        return Status::Ok();
    }

    std::vector<LaunchRequest> requests;
    std::vector<std::filesystem::path> programs;
    std::vector<std::string> webPages;
    std::function<void()> onLaunch;
};

}  // namespace solvane::testing
