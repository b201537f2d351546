/*
 * Checks the translation table row by row, then the look-up through tr and tr_fmt. The Portuguese
 * text is both the key and the default: its map is empty, and a text without an entry comes back
 * as it is. The active table is global state, so each test that installs one empties it again. The
 * last test also depends on install_localisation not having run earlier in the process.
 */
#include "app/settings/localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "app/settings/ui_text_table.h"
#include "core/base/tr.h"

namespace bw {
namespace {

// Collects the {name} markers with repeats but without their order, so a translation may move them
// but not drop, rename or double one. "{w}×{h} px" and "{h}×{w} px" compare equal.
std::multiset<std::string> placeholders(std::string_view text) {
    static const std::regex re(R"(\{[a-z_]+\})");
    std::multiset<std::string> out;
    // The regex iterators point into this string, so it has to outlive the loop.
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The shortcut at the end of a label: two spaces and a key combination in parentheses.
std::string shortcut_suffix(std::string_view text) {
    // "Undo  ({cmd}+Z)" yields "  ({cmd}+Z)" with its two spaces, while "(none)" yields nothing
    // because no two spaces come before it. The $ keeps parentheses in the middle of a text from
    // matching.
    static const std::regex re(R"(  \([A-Za-z{}]+(\+[A-Za-z0-9{}]+)*\)$)");
    const std::string s(text);
    std::smatch m;
    // The match refers to the local copy, so the result is returned as a string of its own.
    return std::regex_search(s, m, re) ? m.str() : std::string();
}

TEST(UiTextTable, EveryRowIsCompleteAndConsistent) {
    const auto rows = ui_text_table();
    // The count has to change with every row added or removed, here and in the LanguageCodes test.
    ASSERT_EQ(rows.size(), 464u);
    std::set<std::string_view> keys;
    for (const UiTextRow& row : rows) {
        SCOPED_TRACE(std::string(row.pt));
        // The set's insert reports false for a text already present, which is how a repeated key
        // shows up.
        EXPECT_TRUE(keys.insert(row.pt).second) << "key given twice";
        EXPECT_FALSE(row.pt.empty());
        for (std::string_view t : {row.en, row.es}) {
            EXPECT_FALSE(t.empty());
            EXPECT_EQ(placeholders(t), placeholders(row.pt)) << t;
            // Shortcuts are compared literally, {cmd} included, so a translation may change the
            // label but not its keys.
            EXPECT_EQ(shortcut_suffix(t), shortcut_suffix(row.pt)) << t;
            // Equal newline counts keep a text at the same number of lines in each language.
            EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), std::count(row.pt.begin(), row.pt.end(), '\n')) << t;
        }
    }
}

TEST(UiTextTable, RowsGivenInFullAreExact) {
    struct Row {
        const char *pt, *en, *es;
    };
    const Row expected[] = {
        {"   OK   ", "   OK   ", "   OK   "},
        {"(nenhum)", "(none)", "(ninguno)"},
        {"Abrir…  ({cmd}+O)", "Open…  ({cmd}+O)", "Abrir…  ({cmd}+O)"},
        {"Desfazer  ({cmd}+Z)", "Undo  ({cmd}+Z)", "Deshacer  ({cmd}+Z)"},
        {"Salvar como…  ({cmd}+{alt}+S)", "Save As…  ({cmd}+{alt}+S)", "Guardar como…  ({cmd}+{alt}+S)"},
        {"Tela cheia  ({cmd}+F)", "Full screen  ({cmd}+F)", "Pantalla completa  ({cmd}+F)"},
        {"Tela cheia  ({cmd}+Shift+S)", "Full screen  ({cmd}+Shift+S)", "Pantalla completa  ({cmd}+Shift+S)"},
        {"Del", "Del", "Supr"},
        {"Recentes", "Recent", "Recientes"},
        {"Idioma", "Language", "Idioma"},
        {"{n} passos de desfazer serão salvos", "{n} undo steps will be saved", "Se guardarán {n} pasos de deshacer"},
        {"Camada duplicada: \"{name}\".", "Layer duplicated: \"{name}\".", "Capa duplicada: \"{name}\"."},
        {"Cor capturada: RGB({r}, {g}, {b})  {hex}", "Colour picked: RGB({r}, {g}, {b})  {hex}",
         "Color capturado: RGB({r}, {g}, {b})  {hex}"},
        {", girada {a}°", ", rotated {a}°", ", girada {a}°"},
        {"Camada transformada para {w}×{h} px{turn}.", "Layer transformed to {w}×{h} px{turn}.",
         "Capa transformada a {w}×{h} px{turn}."},
        {"Se não salvar antes de {what}, elas serão perdidas.", "If you do not save before {what}, they will be lost.",
         "Si no guarda antes de {what}, se perderán."},
        {"abrir outra imagem", "opening another image", "abrir otra imagen"},
        {"criar uma imagem nova", "creating a new image", "crear una imagen nueva"},
        {"fechar a imagem", "closing the image", "cerrar la imagen"},
        {"sair", "quitting", "salir"},
        {"Reinicie o Brushwright para aplicar o novo idioma.", "Restart Brushwright to apply the new language.",
         "Reinicie Brushwright para aplicar el nuevo idioma."},
        {"Ctrl+V para colar um print\nCtrl+O para abrir um arquivo\nou arraste uma imagem para cá",
         "Ctrl+V to paste a screenshot\nCtrl+O to open a file\nor drag an image here",
         "Ctrl+V para pegar una captura\nCtrl+O para abrir un archivo\no arrastre una imagen aquí"},
        // The menu bar's titles.
        {"Arquivo", "File", "Archivo"},
        {"Editar", "Edit", "Editar"},
        {"Imagem", "Image", "Imagen"},
        {"Seleção", "Selection", "Selección"},
        {"Camadas", "Layers", "Capas"},
        {"Ver", "View", "Ver"},
        {"Capturar", "Capture", "Capturar"},
        {"Ajuda", "Help", "Ayuda"},
    };
    const auto rows = ui_text_table();
    for (const Row& e : expected) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const UiTextRow& r) { return r.pt == e.pt; });
        // A missing key must end the test here, since the lines below dereference the iterator.
        ASSERT_NE(it, rows.end()) << e.pt;
        EXPECT_EQ(it->en, e.en);
        EXPECT_EQ(it->es, e.es);
    }
}

TEST(Localisation, LanguageCodes) {
    EXPECT_EQ(language_from_code("en"), Language::English);
    EXPECT_EQ(language_from_code("es"), Language::Spanish);
    // Codes match exactly: capitals, a trailing space, an empty code or an unlisted language all
    // fall back to Portuguese.
    for (const char* other : {"pt", "EN", "", "fr", "en "}) EXPECT_EQ(language_from_code(other), Language::Portuguese);
    EXPECT_TRUE(localisation_map(Language::Portuguese).empty());
    EXPECT_EQ(localisation_map(Language::English).size(), 464u);
}

// GoogleTest runs TearDown even after a failed assertion, so a table installed by use() does not
// leak into the next test.
class TrWithTable : public ::testing::Test {
protected:
    void use(Language lang) { set_translation_table(localisation_map(lang)); }
    void TearDown() override { set_translation_table({}); }
};

TEST_F(TrWithTable, LooksUpExactKeysOnly) {
    use(Language::English);
    EXPECT_EQ(tr("Recentes"), "Recent");
    // These differ from a key by case, by a trailing space or altogether. Comparing data() checks
    // the address, so an equal copy would fail, and the result lives no longer than the argument's
    // text.
    for (std::string_view miss : {"recentes", "Recentes ", "arquivo.png"}) {
        // A text that is not a key comes back as the very same text, not a copy.
        EXPECT_EQ(tr(miss).data(), miss.data());
    }
    // Both labels read the same apart from the shortcut, so the shortcut has to be part of the
    // key.
    EXPECT_EQ(tr("Tela cheia  ({cmd}+F)"), "Full screen  ({cmd}+F)");
    EXPECT_EQ(tr("Tela cheia  ({cmd}+Shift+S)"), "Full screen  ({cmd}+Shift+S)");
    use(Language::Portuguese);
    EXPECT_EQ(tr("Recentes"), "Recentes");
}

TEST_F(TrWithTable, PlaceholdersMoveWithTheTranslation) {
    use(Language::English);
    EXPECT_EQ(tr_fmt("{n} passos de desfazer serão salvos", {{"n", "5"}}), "5 undo steps will be saved");
    EXPECT_EQ(tr_fmt("Cor capturada: RGB({r}, {g}, {b})  {hex}",
                     {{"r", "1"}, {"g", "2"}, {"b", "3"}, {"hex", "#010203"}}),
              "Colour picked: RGB(1, 2, 3)  #010203");
    // A translated fragment as the value of another text's placeholder.
    const std::string turn = tr_fmt(", girada {a}°", {{"a", "90"}});
    // The fragment brings its own comma, so {turn} follows "px" directly: ", rotated 90°" gives
    // "px, rotated 90°".
    EXPECT_EQ(tr_fmt("Camada transformada para {w}×{h} px{turn}.", {{"w", "10"}, {"h", "20"}, {"turn", turn}}),
              "Layer transformed to 10×20 px, rotated 90°.");
    use(Language::Spanish);
    EXPECT_EQ(tr_fmt("{n} passos de desfazer serão salvos", {{"n", "5"}}), "Se guardarán 5 pasos de deshacer");
    // The inserted value is not translated by tr_fmt's caller for free: "sair" goes through tr
    // first and arrives as "salir".
    EXPECT_EQ(tr_fmt("Se não salvar antes de {what}, elas serão perdidas.", {{"what", std::string(tr("sair"))}}),
              "Si no guarda antes de salir, se perderán.");
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(Localisation, InstalledOnceForTheWholeRun) {
    // This has to come before the first install, which fixes the start-up language for the rest of
    // the process.
    EXPECT_EQ(startup_language(), Language::Portuguese) << "before start-up";
    install_localisation(Language::English);
    install_localisation(Language::Spanish);  // a later choice waits for the next start
    EXPECT_EQ(startup_language(), Language::English);
    // "Help" rather than "Ayuda" shows that the second install left the table alone too, not just
    // the reported language.
    EXPECT_EQ(tr("Ajuda"), "Help");
    // This empties the table for later tests; the start-up language is not reset here.
    set_translation_table({});
}

}  // namespace
}  // namespace bw
