/*
 * Checks the ZIP writer from two sides: Python's zipfile and unzip must accept a finished archive,
 * and the raw bytes must hold the expected fields at fixed offsets. Each test fills a container
 * entry by entry and then finishes it, which consumes the container, so whatever is needed
 * afterwards is copied first. The remaining tests pin the smallest archive and the 16-bit limits
 * on name length and entry count.
 */
#include "core/formats/zip_writer.h"

#include <gtest/gtest.h>

#include <random>

#include "core/formats/deflate.h"
#include "formats/outside_tools.h"
#include "formats/test_files.h"

namespace bw {
namespace {

// Reads little-endian without a bounds check, so the caller must know that `p + 1` is inside the
// buffer.
uint16_t u16(const std::vector<uint8_t>& b, size_t p) { return static_cast<uint16_t>(b[p] | (b[p + 1] << 8)); }
// The high half is widened to unsigned 32 bits before the shift; as a promoted `int` it could
// overflow.
uint32_t u32(const std::vector<uint8_t>& b, size_t p) { return u16(b, p) | (uint32_t{u16(b, p + 2)} << 16); }

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Python's zipfile lists the archive, one entry per line: name, method, size, stored size,
// date and time, flags, extra and comment lengths. testzip() checks every CRC.
std::string python_listing(const std::vector<uint8_t>& zip) {
    const char* script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.compress_type, i.file_size, i.compress_size, i.date_time, hex(i.flag_bits),\n"
        "          len(i.extra), len(i.comment))\n";
    int status = 0;
    // This call has to come before the unzip check, which opens the `listed.zip` named here.
    const std::string out = test::run_python(script, zip, "listed.zip", &status);
    EXPECT_EQ(status, 0) << out;
    int unzip = 0;
    test::run("unzip -tq " + test::shell_quoted(test::temp_dir() / "listed.zip") + " >/dev/null 2>&1", &unzip);
    EXPECT_EQ(unzip, 0);
    return out;
}

TEST(ZipWriter, ArchivesReadBackWithOutsideReaders) {
    // The fixed seed gives the same 5000 bytes on every run. Random bytes do not compress, which
    // the check on the deflated `noise` entry relies on.
    std::mt19937 rng(5);
    std::vector<uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    auto w = new_container();
    ASSERT_TRUE(add_entry(w, "mimetype", bytes("application/vnd.brushwright.notebook"), false));
    ASSERT_TRUE(add_entry(w, "images/0123456789abcdef.png", noise, false));
    ASSERT_TRUE(add_entry(w, "empty", {}, true));
    ASSERT_TRUE(add_entry(w, "noise", noise, true));
    ASSERT_TRUE(add_entry(w, "document.json", bytes(std::string(3000, 'a')), true));
    ASSERT_TRUE(add_entry(w, "acentuação", bytes("x"), false));
    // Copied because `finish_container` takes the container by move, and the records are compared
    // with the archive below.
    const std::vector<EntryRecord> records = w.entries;
    const auto zip = finish_container(std::move(w));
    ASSERT_TRUE(zip);

    const std::string listing = python_listing(*zip);
    const std::string date = " (1980, 1, 1, 0, 0, 0) 0x800 0 0\n";
    const std::string n = std::to_string(noise.size());
    // Stored entries have equal sizes that can be written out. Deflated sizes depend on the
    // compressor, so they come from the records; even `empty` goes through deflate and is listed
    // with method 8.
    EXPECT_EQ(listing, "mimetype 0 36 36" + date + "images/0123456789abcdef.png 0 " + n + " " + n + date +
                           "empty 8 0 " + std::to_string(records[2].compressed_size) + date + "noise 8 " + n + " " +
                           std::to_string(records[3].compressed_size) + date + "document.json 8 3000 " +
                           std::to_string(records[4].compressed_size) + date + "acentuação 0 1 1" + date);
    EXPECT_EQ(records[2].crc, 0u);
    EXPECT_GT(records[3].compressed_size, records[3].size);  // deflated even when longer

    // The first bytes: local header, "mimetype", the media type.
    const auto& b = *zip;
    EXPECT_EQ(u32(b, 0), 0x04034b50u);
    // The local header takes 30 bytes and the name 8, so the content starts at 38; its 36 bytes
    // end at 74. This works only because the entry is first, stored and without an extra field.
    EXPECT_EQ(std::string(b.begin() + 30, b.begin() + 38), "mimetype");
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 74), "application/vnd.brushwright.notebook");
    // The end record: last 22 bytes, counts and the central directory's place.
    const size_t end = b.size() - 22;
    EXPECT_EQ(u32(b, end), 0x06054b50u);
    EXPECT_EQ(u16(b, end + 8), records.size());
    EXPECT_EQ(u16(b, end + 10), records.size());
    const uint32_t dir = u32(b, end + 16);
    // The directory must end exactly where the end record starts, with no gap. Taking the last 22
    // bytes as that record assumes an archive without a comment.
    EXPECT_EQ(dir + u32(b, end + 12), end);
    // Every central header matches its local header, with time 0 and date 33.
    size_t p = dir;
    for (const auto& r : records) {
        ASSERT_EQ(u32(b, p), 0x02014b50u);
        EXPECT_EQ(u16(b, p + 4), 20);
        EXPECT_EQ(u16(b, p + 6), 20);
        EXPECT_EQ(u16(b, p + 12), 0);
        EXPECT_EQ(u16(b, p + 14), 33);
        const uint32_t local = u32(b, p + 42);
        EXPECT_EQ(local, r.offset);
        EXPECT_EQ(u32(b, local), 0x04034b50u);
        // The 26 bytes from version needed to extra length are laid out alike in both headers.
        // They start at 4 in the local one and at 6 in the central one, which has an additional
        // "version made by" field.
        for (size_t k = 0; k < 26; ++k) EXPECT_EQ(b[local + 4 + k], b[p + 6 + k]) << r.name << " field byte " << k;
        EXPECT_EQ(u32(b, p + 38), 0u);
        // A central header is 46 bytes plus the name, since these entries have no extra field or
        // comment.
        p += 46 + r.name.size();
    }
    EXPECT_EQ(p, end);
}

TEST(ZipWriter, EmptyArchiveIsTheEndRecordAlone) {
    const auto zip = finish_container(new_container());
    ASSERT_TRUE(zip);
    std::vector<uint8_t> expected(22, 0);
    expected[0] = 0x50, expected[1] = 0x4b, expected[2] = 5, expected[3] = 6;
    EXPECT_EQ(*zip, expected);
}

TEST(ZipWriter, NameAndEntryCountLimits) {
    auto w = new_container();
    ASSERT_TRUE(add_entry(w, std::string(65535, 'n'), bytes("a"), false));
    // A refused entry must leave no partial header behind, so the bytes are compared as well as
    // the entry count.
    const auto before = w.bytes;
    const auto refused = add_entry(w, std::string(65536, 'n'), bytes("a"), true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "nome de entrada longo demais");
    EXPECT_EQ(w.bytes, before);
    EXPECT_EQ(w.entries.size(), 1u);

    auto many = new_container();
    for (int i = 0; i < 65535; ++i) ASSERT_TRUE(add_entry(many, "e", {}, false));
    // Finishing consumes its argument, so a copy is finished at the limit and `many` stays usable
    // for one more entry. Entry 65536 is still accepted by `add_entry`; the refusal comes from
    // `finish_container`. The repeated name "e" is no obstacle.
    auto full = many;
    EXPECT_TRUE(finish_container(std::move(full)));
    ASSERT_TRUE(add_entry(many, "e", {}, false));
    const auto over = finish_container(std::move(many));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "entradas demais no arquivo");
}

}  // namespace
}  // namespace bw
