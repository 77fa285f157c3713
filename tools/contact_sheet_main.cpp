// chromble-contact-sheet ASSETS OUT.png: renders the whole content of an asset tree into one
// PNG. Exits with 1 (after writing the sheet, missing pictures in red) when anything is missing.

#include <cstdio>

#include "engine/io/png.h"
#include "tools/contact_sheet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: chromble-contact-sheet ASSETS OUT.png\n");
        return 2;
    }
    const auto sheet = chromble::content::make_contact_sheet(argv[1]);
    if (!engine::write_png(argv[2], sheet.image)) return 1;
    for (const auto& name : sheet.missing) std::fprintf(stderr, "contact sheet: missing %s\n", name.c_str());
    return sheet.missing.empty() ? 0 : 1;
}
