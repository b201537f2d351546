/*
 * Builds small ZIP containers in memory, spoils one property at a time and compares the entry's
 * content or the exact refusal text. Reading has two stages, opening the directory and then
 * fetching an entry by name under a size limit, and the tests tell apart which stage refused. Most
 * cases start from the same intact two-entry file, so the changed field alone explains the result.
 */
#include "core/formats/container_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "zip_craft.h"

namespace bw {
namespace {

// The messages are compared whole, so a change of wording in the reader must be repeated here.
const std::string kDamaged = "O arquivo está danificado ou não é um .bwnb.";
const std::string kEncrypted = "O arquivo está protegido por senha.";
const std::string kUnsupported = "O arquivo usa uma compressão que o Brushwright não lê.";

std::string read_result(const std::vector<uint8_t>& file, std::string_view name, uint64_t limit) {
    Result<ContainerReader> r = open_container(file);
    // The prefix marks a refusal by the directory stage; an entry refusal comes back bare, so the
    // same text from the two stages stays distinguishable.
    if (!r) return "open: " + r.error();
    Result<std::vector<uint8_t>> e = read_container_entry(*r, name, limit);
    if (!e) return e.error();
    return std::string(e->begin(), e->end());
}

// The order matters to the cases below: entries[0] is the stored mimetype, and last() is the
// deflated document.json.
ZipCraft basic() {
    ZipCraft z;
    z.add("mimetype", bytes_of("application/vnd.brushwright.notebook"));
    z.add("document.json", bytes_of(R"({"format":"bwnb","version":1})"), true);
    return z;
}

TEST(ContainerReader, ReadsStoredAndDeflatedEntries) {
    const std::vector<uint8_t> file = basic().build();
    EXPECT_EQ(read_result(file, "mimetype", kImageEntryLimit), "application/vnd.brushwright.notebook");
    EXPECT_EQ(read_result(file, "document.json", kDocumentEntryLimit), R"({"format":"bwnb","version":1})");

    // A large, well-compressed entry comes back whole.
    std::vector<uint8_t> big(3'000'000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i * 7) % 13);
    ZipCraft z;
    z.add("images/big.png", big, true);
    const std::vector<uint8_t> file2 = z.build();
    Result<ContainerReader> r = open_container(file2);
    ASSERT_TRUE(r);
    Result<std::vector<uint8_t>> e = read_container_entry(*r, "images/big.png", kImageEntryLimit);
    ASSERT_TRUE(e) << e.error();
    EXPECT_EQ(*e, big);
}

TEST(ContainerReader, RefusalsGiveTheirMessages) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> file;
        const char* entry;
        uint64_t limit;
        std::string expected;
    };
    const auto open_damaged = "open: " + kDamaged;
    const Case cases[] = {
        {"21 bytes", [] { return std::vector<uint8_t>(21, 0); }, "document.json", kDocumentEntryLimit, open_damaged},
        {"no end record", [] { return std::vector<uint8_t>(1000, 'P'); }, "document.json", kDocumentEntryLimit,
         open_damaged},
        {"end record too far from the end",
         [] {
             // An end record is followed by a comment of at most 65535 bytes. With 65536 bytes
             // after it, the record lies one byte outside the furthest place it may be.
             auto f = basic().build();
             f.insert(f.end(), 65536, 0);
             return f;
         },
         "document.json", kDocumentEntryLimit, open_damaged},
        {"truncated file",
         [] {
             auto f = basic().build();
             f.resize(f.size() / 2);
             return f;
         },
         "document.json", kDocumentEntryLimit, open_damaged},
        {"more directory records claimed than present",
         [] {
             auto f = basic().build();
             // Without a comment the end record is the last 22 bytes, so this is its byte 10, the
             // low byte of the total entry count: 3 claimed, 2 present.
             f[f.size() - 12] = 3;
             return f;
         },
         "document.json", kDocumentEntryLimit, open_damaged},
        {"directory offset beyond the file",
         [] {
             auto f = basic().build();
             // Bytes 16 and 17 of the end record, the low half of the directory offset. It becomes
             // at least 65535, far past the end of this small file.
             f[f.size() - 6] = 0xFF;
             f[f.size() - 5] = 0xFF;
             return f;
         },
         "document.json", kDocumentEntryLimit, open_damaged},
        {"zero entries", [] { return ZipCraft().build(); }, "document.json", kDocumentEntryLimit,
         "falta no arquivo: document.json"},
        {"encrypted flag on intact data",
         [] {
             auto z = basic();
             // Bit 0 of the flags marks encryption. The data itself is still readable, so the
             // refusal must come from the flag and not from a failed inflation.
             z.last().flags = 0x0801;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kEncrypted},
        {"missing beats encrypted",
         [] {
             auto z = basic();
             // The flagged entry is not the one asked for: the name lookup comes first, and its
             // failure decides the message.
             z.last().flags = 0x0801;
             return z.build();
         },
         "images/0.png", kImageEntryLimit, "falta no arquivo: images/0.png"},
        {"method 12",
         [] {
             auto z = basic();
             z.last().method = 12;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kUnsupported},
        {"wrong CRC",
         [] {
             auto z = basic();
             // The data inflates to the right length, so only the checksum comparison can refuse
             // it.
             z.last().crc = 1234;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kDamaged},
        {"flipped bit in the deflated data",
         [] {
             auto f = basic().build();
             // The deflated data sits right after the second local header's name.
             const size_t second = 30 + 8 + 36;
             // 30 header bytes and the 13 of the name lead to the data; the flip hits its fourth
             // byte, at 74 + 30 + 13 + 3 = 120.
             f[second + 30 + 13 + 3] ^= 0x10;
             return f;
         },
         "document.json", kDocumentEntryLimit, kDamaged},
        {"size above the limit, before any inflation",
         [] {
             auto z = basic();
             z.last().uncompressed_size = 300'000'000;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kDamaged},
        {"size beyond what deflate can expand to",
         [] {
             auto z = basic();
             // Deflate gives at most about 1032 bytes for each input byte, so a few dozen
             // compressed bytes can never reach this size. Such a claim can be refused before
             // memory is set aside for it.
             z.last().uncompressed_size = 900'000'000;
             return z.build();
         },
         "document.json", kImageEntryLimit, kDamaged},
        {"stored sizes that differ",
         [] {
             auto z = basic();
             // The content has 36 bytes. A stored entry is not compressed, so its two sizes must
             // agree.
             z.entries[0].uncompressed_size = 35;
             return z.build();
         },
         "mimetype", kImageEntryLimit, kDamaged},
        {"data running past the end",
         [] {
             auto z = basic();
             // Both sizes are equal and the limit is raised to the same value, so neither of those
             // checks refuses; the bounds check against the file's end has to.
             z.entries[0].compressed_size = 0xFFFFFFFF;
             z.entries[0].uncompressed_size = 0xFFFFFFFF;
             return z.build();
         },
         "mimetype", 0xFFFFFFFFull, kDamaged},
        {"local header offset outside",
         [] {
             auto z = basic();
             // Adding the 30 bytes of a local header in 32 bits would wrap round to 14, which
             // looks like a place inside the file. The bounds check must not be fooled by that.
             z.last().offset = 0xFFFFFFF0;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kDamaged},
        {"local header offset at the directory",
         [] {
             auto z = basic();
             z.last().offset = 5;
             return z.build();
         },
         "document.json", kDocumentEntryLimit, kDamaged},
    };
    for (const Case& c : cases) EXPECT_EQ(read_result(c.file(), c.entry, c.limit), c.expected) << c.what;
}

TEST(ContainerReader, FindsTheEndRecordBehindAComment) {
    auto z = basic();
    z.comment = std::string(100, 'c');
    EXPECT_EQ(read_result(z.build(), "mimetype", kImageEntryLimit), "application/vnd.brushwright.notebook");
    // A comment holding a fake end signature: the last one in the window is taken.
    z.comment = std::string("PK\x05\x06", 4) + std::string(30, 'x');
    // The fake record is taken for the real one, and its fields are then read from the x bytes: a
    // directory offset of 0x78787878 lies far outside the file.
    EXPECT_EQ(read_result(z.build(), "mimetype", kImageEntryLimit), "open: " + kDamaged);
}

TEST(ContainerReader, ALaterRecordOfTheSameNameWins) {
    ZipCraft z;
    z.add("document.json", bytes_of("first"), true);
    // The two differ in content and in method, so mixing one record's sizes with the other's data
    // would show as well.
    z.add("document.json", bytes_of("second one"));
    EXPECT_EQ(read_result(z.build(), "document.json", kDocumentEntryLimit), "second one");
}

TEST(ContainerReader, NamesAreMatchedAfterReplacingInvalidBytes) {
    ZipCraft z;
    // Neither byte starts a valid character, so each becomes its own U+FFFD in the name the reader
    // compares.
    z.add("images/\xFF\xC3.png", bytes_of("pixels"));
    const auto file = z.build();
    EXPECT_EQ(read_result(file, "images/\xEF\xBF\xBD\xEF\xBF\xBD.png", kImageEntryLimit), "pixels");
    // Only the names in the file are converted, not the one asked for, so even the exact raw bytes
    // find nothing.
    EXPECT_EQ(read_result(file, "images/\xFF\xC3.png", kImageEntryLimit),
              "falta no arquivo: images/\xFF\xC3.png");

    ZipCraft upper;
    // Names are matched with case: a capital D is another entry.
    upper.add("Document.json", bytes_of("{}"));
    EXPECT_EQ(read_result(upper.build(), "document.json", kDocumentEntryLimit), "falta no arquivo: document.json");
}

}  // namespace
}  // namespace bw
