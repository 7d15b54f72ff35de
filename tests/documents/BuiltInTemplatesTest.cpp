// The built-in templates and the choice between a settings file and them.
#include "DocTestSupport.h"

#include "documents/TemplateStore.h"

#include <QDir>
#include <QFile>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Checks both ways a template gets named, the constants and the settings table, against the list
// of built-ins.
TEST(BuiltInTemplates, EveryDocumentHasOne)
{
    const QStringList names = BuiltInTemplateNames();
    for (const char* n : {builtin::kReceipt, builtin::kDeliveryReceipt, builtin::kKitchenTicket, builtin::kCashMovement,
                          builtin::kDayClose, builtin::kReturn, builtin::kPriceTags, builtin::kMenuSheet, builtin::kCardList,
                          builtin::kTableReport})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    // A setting's built-in takes over when its file cannot be used, so a name missing from the
    // list would leave nothing to print with.
    for (const TemplateSetting& s : kTemplateSettings)
        EXPECT_TRUE(names.contains(QString::fromLatin1(s.builtIn))) << s.setting;
    EXPECT_TRUE(BuiltInTemplateText(QStringLiteral("no_such")).isEmpty());
    // A receipt template does exist, so the empty answer shows that the name is not followed as a
    // path.
    EXPECT_TRUE(BuiltInTemplateText(QStringLiteral("../receipt")).isEmpty());
}

// Each built-in template over its sample data: it parses, and every variable and field value of
// the sample is printed (so the template asks for what the document passes, spelt right).
TEST(BuiltInTemplates, PrintTheirSampleData)
{
    for (const QString& name : BuiltInTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        TemplateError err;
        const auto tpl = ParseTemplate(BuiltInTemplateText(name), &err);
        // A template that does not parse ends the whole test here, so the names after it are not
        // tried in that run.
        ASSERT_TRUE(tpl) << err.text().toStdString();
        DocumentData data;
        QString problem;
        ASSERT_TRUE(DocumentDataFromJson(BuiltInSampleData(name), QString(), &data, &problem)) << problem.toStdString();
        // simplified() turns line breaks, page breaks and column padding into single spaces, so
        // the layout cannot affect the search.
        const QString text = RenderedText(BuiltInTemplateText(name), data).simplified();
        // Placeholders are written as [Name], so a bracket left in the printed text means one was
        // not filled in.
        EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
        // A value counts as shown when each of its words occurs somewhere in the text, in any
        // order. An empty value has no words and passes.
        auto shown = [&](const QString& value) {
            // Long values may wrap; compare word by word.
            for (const QString& word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!text.contains(word))
                    return false;
            return true;
        };
        for (auto it = data.variables.begin(); it != data.variables.end(); ++it)
            EXPECT_TRUE(shown(it.value())) << it.key().toStdString() << " = " << it.value().toStdString();
        for (const DataSet& set : data.dataSets)
            for (const QStringList& row : set.rows)
                for (int f = 0; f < row.size(); ++f) {
                    // Fields a template may leave out: the record's id and the whole-rouble price.
                    if (set.fields[f] == QLatin1String("ID") || set.fields[f] == QLatin1String("CenaRUB"))
                        continue;
                    // shown() splits at spaces only. Without the replacement, two words joined by
                    // a carriage return would be searched for as one and not be found.
                    EXPECT_TRUE(shown(QString(row[f]).replace(QLatin1Char('\r'), QLatin1Char(' '))))
                        << set.fields[f].toStdString() << " = " << row[f].toStdString();
                }
    }
}

TEST(BuiltInTemplates, ReceiptHidesTheNamedLines)
{
    DocumentData data;
    ASSERT_TRUE(DocumentDataFromJson(BuiltInSampleData(QStringLiteral("receipt")), QString(), &data, nullptr));
    // Starts with nothing hidden, so the first rendering holds all the captions whatever the
    // sample hides by itself.
    data.hidden.clear();
    const QString all = RenderedText(BuiltInTemplateText(QStringLiteral("receipt")), data);
    for (const char* name : {"Memo18", "Memo19", "Memo9", "Memo16", "Memo24"})
        data.hide(QString::fromLatin1(name));
    const QString few = RenderedText(BuiltInTemplateText(QStringLiteral("receipt")), data);
    for (const char* caption : {"Скидка", "Дисконтная карта", "Обслуживание", "Наличные", "Сдача"}) {
        // The caption has to be in the full receipt first; otherwise its absence from the second
        // one would prove nothing about hiding.
        EXPECT_TRUE(all.contains(QString::fromUtf8(caption))) << caption;
        EXPECT_FALSE(few.contains(QString::fromUtf8(caption))) << caption;
    }
    EXPECT_TRUE(few.contains(QStringLiteral("К оплате")));
}

// Each test gets its own fixture object and so its own temporary folder, removed with the fixture.
class TemplateChoiceTest : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, so the bytes are on disk once
        // write() returns.
        f.write(bytes);
    }
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QTemporaryDir dir_;
};

// Only a plain name of a file that exists and parses is used. An empty name means the built-in by
// choice, so it is no fallback and has no problem text.
TEST_F(TemplateChoiceTest, SettingsFileWinsElseTheBuiltInWithTheReason)
{
    write(QStringLiteral("mine.tpl"), "band title\n  text \"Мой чек\"\n");
    // The misspelt "txt" stands on the third line, which is why the reported problem must contain
    // "3".
    write(QStringLiteral("broken.tpl"), "band title\n  text \"ok\"\n  txt \"bad\"\n");
    // The folder has to exist before the next write, as QFile does not create it. The file inside
    // parses, so its case falls back because of the folder in the name, not because of the
    // content.
    QDir(dir_.path()).mkdir(QStringLiteral("sub"));
    write(QStringLiteral("sub/inner.tpl"), "band title\n  text \"inner\"\n");
    struct Case {
        const char* file;
        bool fellBack;
        bool own;
        const char* problemHas;
    } cases[] = {
        {"", false, false, ""},
        {"mine.tpl", false, true, ""},
        {"  mine.tpl ", false, true, ""},
        {"missing.tpl", true, false, ""},
        {"broken.tpl", true, false, "3"},
        {"sub/inner.tpl", true, false, "sub/inner.tpl"},
        {"../mine.tpl", true, false, ""},
        {"C:mine.tpl", true, false, ""},
    };
    for (const Case& c : cases) {
        const TemplateChoice choice = ChooseTemplate(folder(), QString::fromUtf8(c.file), QStringLiteral("receipt"));
        EXPECT_EQ(choice.fellBack, c.fellBack) << c.file;
        EXPECT_EQ(choice.fellBack, !choice.problem.isEmpty()) << c.file;
        // An empty problemHas is contained in any text, so those cases check only the flag and
        // whether a reason is given at all.
        EXPECT_TRUE(choice.problem.contains(QString::fromUtf8(c.problemHas))) << c.file << choice.problem.toStdString();
        if (c.own) {
            EXPECT_EQ(choice.source, dir_.filePath(QStringLiteral("mine.tpl")));
            // mine.tpl has one band and the built-in receipt has more, so the band count shows
            // which of the two was really parsed.
            ASSERT_EQ(choice.tpl.bands.size(), 1);
        } else {
            EXPECT_EQ(choice.source, QStringLiteral(":/templates/receipt.tpl")) << c.file;
            EXPECT_EQ(choice.text, BuiltInTemplateText(QStringLiteral("receipt")));
            EXPECT_GT(choice.tpl.bands.size(), 1) << c.file;
        }
    }
}

}  // namespace
