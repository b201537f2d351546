// Points the process-wide font database at the fixture font folder: call at the start of
// every test that looks fonts up by family.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/render/font_database.h"

namespace bw {

inline std::filesystem::path fixture_font_folder() { return std::filesystem::path(BW_FIXTURES_DIR) / "fonts"; }

inline void use_fixture_fonts() {
    ASSERT_TRUE(set_font_folders({fixture_font_folder()})) << "the font database was built from other folders";
}

}  // namespace bw
