/*
 * Checks the two parts of the memory estimate: reading a number of kibibytes out of system text,
 * and the cap that an address space limit puts on the result.
 */
#include "core/base/available_memory.h"

#include <gtest/gtest.h>

#include "formats/address_limit.h"

namespace bw {
namespace {

// A name must match the whole field, so "Mem" does not find MemTotal. The value is returned in
// bytes, and no value comes back when the digits are missing or the number does not fit 64 bits. A
// last line without a newline is still read.
TEST(AvailableMemory, FieldsOfTheSystemsTables) {
    const char* meminfo = "MemTotal:       24678064 kB\nMemFree:         5739912 kB\nMemAvailable:    6252916 kB\n";
    struct Case {
        const char* text;
        const char* name;
        std::optional<uint64_t> want;
    };
    for (const Case& c : {Case{meminfo, "MemAvailable", 6252916ull * 1024}, Case{meminfo, "MemTotal", 24678064ull * 1024},
                          Case{meminfo, "Mem", std::nullopt}, Case{meminfo, "Cached", std::nullopt},
                          Case{"VmSize:\t  123 kB", "VmSize", 123 * 1024}, Case{"VmSize: kB\n", "VmSize", std::nullopt},
                          Case{"VmSize: 99999999999999999999 kB\n", "VmSize", std::nullopt}, Case{"", "VmSize", std::nullopt}})
        EXPECT_EQ(kib_field_in(c.text, c.name), c.want) << c.text << " / " << c.name;
}

TEST(AvailableMemory, AnAddressSpaceLimitCapsIt) {
    const test::LimitedRun run = test::run_with_address_room(200u << 20, [] {
        return std::to_string(available_memory());
    });
    // Checked first, because std::stoull throws on text that holds no number.
    ASSERT_TRUE(run.finished);
    EXPECT_LE(std::stoull(run.text), 200ull << 20);
    // The lower bound keeps a result of zero, or one far below the limit, from passing.
    EXPECT_GT(std::stoull(run.text), 100ull << 20);
}

}  // namespace
}  // namespace bw
