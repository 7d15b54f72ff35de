// Reading templates: what a good template becomes, and that every kind of broken template is
// refused with the number of the faulty line.
#include "documents/Template.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// One template puts each kind of statement through ParseTemplate, and the checks walk the result
// by index: bands in written order, rows within a band, cells within a row. Moving a statement in
// the text shifts these indexes.
TEST(TemplateParser, ReadsPageBandsRowsAndAttributes)
{
    const QString text = QStringLiteral(
        "# a receipt\n"
        "page roll58\n"
        "font \"DejaVu Serif\" size=8\n"
        "band title name=Top\n"
        "  text center bold size=11 \"[Name_Zavd]\"   # trailing comment\n"
        "  row italic\n"
        "  cell w=60% \"Счёт № [Nchet]\"\n"
        "  cell w=40% align=right name=When \"a \\\"quoted\\\" word\"\n"
        "  line h=1\n"
        "  space 3\n"
        "  image logo w=30mm h=12 align=center\n"
        "band data Chek\n"
        "  text nowrap \"[Chek.nam_bludo]\"\n"
        "band footer name=Footer1\n"
        "  text name=Memo18 \"Скидка\"\n");
    // The parser reports failure through an empty result plus err, so the ASSERT on tpl must come
    // before anything dereferences it.
    TemplateError err;
    const auto tpl = ParseTemplate(text, &err);
    ASSERT_TRUE(tpl) << err.text().toStdString();
    EXPECT_EQ(tpl->page, PageKind::Roll58);
    EXPECT_EQ(tpl->style.family, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(tpl->style.size, 8);
    ASSERT_EQ(tpl->bands.size(), 3);
    const Band& title = tpl->bands[0];
    EXPECT_EQ(title.name, QStringLiteral("Top"));
    // text, row, line, space and image each make a row. The two cell statements join the row
    // opened before them, so eight statements under the heading would still not give more than
    // these five.
    ASSERT_EQ(title.rows.size(), 5);
    EXPECT_TRUE(title.rows[0].cells[0].style.bold);
    EXPECT_EQ(title.rows[0].cells[0].style.align, Align::Center);
    // An attribute on the statement beats the font line: this text has size=11 and keeps it, while
    // the cells of the next row give no size and fall back to the 8 of the font line.
    EXPECT_EQ(title.rows[0].cells[0].style.size, 11);
    ASSERT_EQ(title.rows[1].cells.size(), 2);
    EXPECT_TRUE(title.rows[1].cells[0].style.italic) << "a row's style is its cells' default";
    EXPECT_EQ(title.rows[1].cells[0].style.size, 8);
    EXPECT_EQ(title.rows[1].cells[1].name, QStringLiteral("When"));
    EXPECT_EQ(title.rows[1].cells[1].text, QStringLiteral("a \"quoted\" word"));
    EXPECT_EQ(title.rows[1].cells[1].style.align, Align::Right);
    EXPECT_DOUBLE_EQ(title.rows[1].cells[0].width.value, 60);
    EXPECT_EQ(title.rows[2].kind, RowKind::Line);
    EXPECT_EQ(title.rows[3].kind, RowKind::Space);
    EXPECT_EQ(title.rows[4].kind, RowKind::Image);
    // The unit decides how value is read: w=60% keeps 60 as a share, w=30mm keeps 30 with percent
    // off.
    EXPECT_FALSE(title.rows[4].width.percent);
    EXPECT_DOUBLE_EQ(title.rows[4].width.value, 30);
    EXPECT_EQ(tpl->bands[1].kind, BandKind::Data);
    EXPECT_EQ(tpl->bands[1].dataSet, QStringLiteral("Chek"));
    EXPECT_FALSE(tpl->bands[1].rows[0].cells[0].style.wrap);
    // A name written on a text statement goes to its row, whereas one on a cell statement goes to
    // that cell, as with When above.
    EXPECT_EQ(tpl->bands[2].rows[0].name, QStringLiteral("Memo18"));
}

struct Broken {
    const char* what;
    const char* text;
    // Counted from one, with blank lines included: the unclosed quote case has an empty second
    // line and expects 3.
    int line;
};

// The case's description in test listings, not its bytes (which differ from run to run).
void PrintTo(const Broken& b, std::ostream* os)
{
    *os << b.what;
}

class BrokenTemplate : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenTemplate, IsRefusedNamingTheLine)
{
    TemplateError err;
    EXPECT_FALSE(ParseTemplate(QString::fromUtf8(GetParam().text), &err));
    EXPECT_EQ(err.line, GetParam().line);
    EXPECT_FALSE(err.message.isEmpty());
    // The number must also appear in the text shown to the user, not just in the field.
    EXPECT_TRUE(err.text().contains(QString::number(GetParam().line))) << err.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplate,
    ::testing::Values(
        Broken{"unknown statement", "band title\n  text \"a\"\n  tekst \"b\"\n", 3},
        Broken{"unclosed quote", "band title\n\n  text \"a\n", 3},
        Broken{"unknown attribute", "band title\n  text colour=red \"a\"\n", 2},
        Broken{"bad width", "band title\n  row\n  cell w=150% \"a\"\n", 3},
        Broken{"bad size", "band title\n  text size=big \"a\"\n", 2},
        Broken{"cell without row", "band title\n  text \"a\"\n  cell \"b\"\n", 3},
        Broken{"cell after a line ends the row", "band title\n  row\n  line\n  cell \"b\"\n", 4},
        Broken{"text before any band", "page a4\ntext \"a\"\n", 2},
        Broken{"unknown band", "band middle\n", 1},
        Broken{"data band without set", "band title\n text \"a\"\nband data\n", 3},
        Broken{"unknown page", "page roll99\nband title\n", 1},
        Broken{"unclosed bracket", "band title\n  text \"[Name_Zavd\"\n", 2},
        Broken{"text without text", "band title\n  text bold\n", 2},
        Broken{"two texts", "band title\n  text \"a\" \"b\"\n", 2},
        Broken{"bad margins", "margins 1 2 x 4\nband title\n", 1},
        Broken{"no bands at all", "page a4\n", 1},
        Broken{"space without size", "band title\n  space\n", 2}),
    [](const auto& info) {
        std::string n = info.param.what;
        // Test names may hold only letters, digits and underscores, so "bad width" becomes
        // bad_width. Names must also stay unique after this, or the suite cannot be registered.
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

}  // namespace
