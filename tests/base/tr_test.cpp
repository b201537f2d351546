#include "core/base/tr.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Tr, LooksUpAndFillsPlaceholders) {
    set_translation_table({{"Erro ao salvar: {e}", "Save failed: {e}"}, {"Olá", "Hello"}});
    EXPECT_EQ(tr("Olá"), "Hello");
    EXPECT_EQ(tr("Olá "), "Olá ") << "keys are compared byte for byte";
    EXPECT_EQ(tr_fmt("Erro ao salvar: {e}", {{"e", "disco cheio"}}), "Save failed: disco cheio");
    // Pairs apply in order, so a later pair also fills what an earlier value brought in;
    // unknown placeholders stay.
    EXPECT_EQ(tr_fmt("{a}{b}{a} {c}", {{"a", "{b}"}, {"b", "2"}}), "222 {c}");
    EXPECT_EQ(tr_fmt("{n} de {n}", {{"n", "3"}}), "3 de 3");
    set_translation_table({});
    EXPECT_EQ(tr("Olá"), "Olá");
}

}  // namespace
}  // namespace bw
