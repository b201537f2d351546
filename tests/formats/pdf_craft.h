// Hand-made PDF files for the import tests and benchmarks: any list of objects, and pages of
// chosen boxes and rotation, each filled red with a blue 20-point square at its bottom-left
// corner, so that rotation shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bw::test {

struct TestPage {
    double w = 612, h = 792;           // media box from the origin
    std::string crop;                  // "x0 y0 x1 y1", or none
    int rotate = 0;
};

// A PDF of the given object bodies, numbered from 1 (the first must be the catalog), with
// its cross-reference table and trailer.
inline std::vector<uint8_t> pdf_of_objects(const std::vector<std::string>& bodies) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const std::string& body : bodies) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return std::vector<uint8_t>(pdf.begin(), pdf.end());
}

inline std::string stream_object(const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

inline std::vector<uint8_t> tiny_pdf(const std::vector<TestPage>& pages) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const TestPage& p = pages[i];
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(p.w) + " " +
                           std::to_string(p.h) + "] /Contents " + std::to_string(4 + 2 * i) + " 0 R";
        if (!p.crop.empty()) page += " /CropBox [" + p.crop + "]";
        if (p.rotate) page += " /Rotate " + std::to_string(p.rotate);
        objects.push_back(page + " >>");
        objects.push_back(stream_object("1 0 0 rg 0 0 " + std::to_string(p.w) + " " + std::to_string(p.h) +
                                        " re f 0 0 1 rg 0 0 20 20 re f"));
    }
    return pdf_of_objects(objects);
}

}  // namespace bw::test
