#pragma once
// Runs the capture tool as a user runs it, in a scratch folder per test.
#include <gtest/gtest.h>

#include "tests/support/ToolConvention.h"

#include <filesystem>
#include <string>

std::string ReadText(const std::filesystem::path& path);

// " --root DIR" naming the show's own data when the build has made it;
// otherwise empty, so the fixture's empty data/ is used: pictures and mesh are
// then missing but the city still renders.
std::string ShowRoot();

// Runs the tool in `dir` with `arguments`; `environment` goes before the
// command ("PATH=... ").
ToolResult RunCaptureTool(const std::filesystem::path& dir, const std::string& arguments,
                          const std::string& environment = "");

class CaptureTool : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // `environment` goes before the command ("PATH=... ").
    ToolResult Run(const std::string& arguments, const std::string& environment = "");

    // Holds an empty data/ unless the test removes it.
    std::filesystem::path dir_;
};
