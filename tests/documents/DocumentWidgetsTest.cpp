// The preview pane and the template editor as real widgets on the offscreen platform.
#include "DocTestSupport.h"

#include "documents/TemplateStore.h"
#include "documents/ui/PreviewPane.h"
#include "documents/ui/TemplateEditor.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Lays out the table report with as many rows as asked, so the caller controls the number of
// pages: 150 rows give at least three, 3 rows give one. The data set must be called Rows, with the
// fields p1 and p3, to match what this report is filled with here.
LaidOutDocument ManyPages(int rows)
{
    DocumentData d;
    DataSet set;
    set.fields = {QStringLiteral("p1"), QStringLiteral("p3")};
    for (int i = 0; i < rows; ++i)
        set.addRow({QStringLiteral("Строка %1").arg(i + 1), QString::number(i)});
    d.dataSets.insert(QStringLiteral("Rows"), set);
    d.setVariable(QStringLiteral("Zakr"), QStringLiteral("Заказы по блюдам"));
    return LayOut(MustParse(BuiltInTemplateText(QStringLiteral("table_report"))), d);
}

// Share of non-white pixels: a drawn page is not empty.
double Ink(const QPixmap& pixmap)
{
    // Scaling to 200 by 200 gives 40000 pixels whatever the page size or zoom, so the 0.001 used
    // by the tests means more than 40 dark pixels. Dark is a grey value under 128, so pale colours
    // do not count.
    const QImage img = pixmap.toImage().scaled(200, 200);
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    // The cast comes before the division; dividing whole numbers would give 0 for any page that is
    // not completely dark.
    return double(dark) / (img.width() * img.height());
}

// Page numbers in the code start at 0 while the label starts at 1, so the first page is page() 0
// and reads "Страница 1".
TEST(PreviewPane, PagesThroughAndZooms)
{
    PreviewPane pane;
    pane.resize(800, 600);
    pane.show();
    const LaidOutDocument doc = ManyPages(150);
    // Three pages are needed so that the step back from the last page still lands on a page other
    // than the first.
    ASSERT_GE(doc.pages.size(), 3);
    pane.setDocument(doc);
    EXPECT_EQ(pane.pageLabel()->text(), QStringLiteral("Страница 1 из %1").arg(doc.pages.size()));
    EXPECT_FALSE(pane.button(QStringLiteral("previousPage"))->isEnabled());
    const QSize first = pane.pageView()->pixmap().size();
    EXPECT_GT(Ink(pane.pageView()->pixmap()), 0.001);
    // Kept as an image because QImage compares by content, while QPixmap has no such comparison.
    const QImage firstPage = pane.pageView()->pixmap().toImage();

    QTest::mouseClick(pane.button(QStringLiteral("nextPage")), Qt::LeftButton);
    EXPECT_EQ(pane.page(), 1);
    EXPECT_NE(pane.pageView()->pixmap().toImage(), firstPage) << "the second page is drawn";
    // A number past the end is brought back to the last page, not refused: with four pages, 99
    // gives page 3.
    pane.setPage(99);
    EXPECT_EQ(pane.page(), doc.pages.size() - 1);
    EXPECT_FALSE(pane.button(QStringLiteral("nextPage"))->isEnabled());
    QTest::mouseClick(pane.button(QStringLiteral("previousPage")), Qt::LeftButton);
    EXPECT_EQ(pane.page(), doc.pages.size() - 2);

    // The zoom is found by the number stored with the entry, so the test does not depend on how
    // the entry is worded.
    pane.zoomBox()->setCurrentIndex(pane.zoomBox()->findData(2.0));
    EXPECT_DOUBLE_EQ(pane.zoom(), 2.0);
    const QSize zoomed = pane.pageView()->pixmap().deviceIndependentSize().toSize();
    // The first size was taken before any zooming, so it serves as the 100% size; two pixels are
    // allowed for rounding.
    EXPECT_NEAR(zoomed.width(), first.width() * 2, 2);
    EXPECT_NEAR(zoomed.height(), first.height() * 2, 2);
    // A new document starts from its first page.
    pane.setDocument(ManyPages(3));
    EXPECT_EQ(pane.page(), 0);
    EXPECT_EQ(pane.pageLabel()->text(), QStringLiteral("Страница 1 из 1"));
}

TEST(PreviewPane, ExportsByExtensionAndPrintsOnTheChosenQueue)
{
    PreviewPane pane;
    pane.setDocument(ManyPages(5));
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(pane.exportTo(dir.filePath(QStringLiteral("r.csv")), &error)) << error.toStdString();
    QFile csv(dir.filePath(QStringLiteral("r.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("Строка 5")));
    // An unknown extension is refused as a whole: the call fails and no file with that name is
    // left behind.
    EXPECT_FALSE(pane.exportTo(dir.filePath(QStringLiteral("r.doc")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.doc"))));

    // The pane is not shown in this test, so isVisible() would be false for any button.
    // isVisibleTo() tells whether the button itself is hidden.
    EXPECT_FALSE(pane.button(QStringLiteral("print"))->isVisibleTo(&pane)) << "no print action, no button";
    QStringList printed;
    // The second argument is the queue selected at first, so a click without choosing gives "bar".
    // After the choice the next click gives "kitchen", and the recorded list keeps that order.
    pane.setPrintAction({QStringLiteral("kitchen"), QStringLiteral("bar")}, QStringLiteral("bar"),
                        [&](const QString& q) { printed << q; });
    EXPECT_TRUE(pane.button(QStringLiteral("print"))->isVisibleTo(&pane));
    QTest::mouseClick(pane.button(QStringLiteral("print")), Qt::LeftButton);
    pane.printerBox()->setCurrentText(QStringLiteral("kitchen"));
    QTest::mouseClick(pane.button(QStringLiteral("print")), Qt::LeftButton);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("bar"), QStringLiteral("kitchen")}));
}

class TemplateEditorTest : public ::testing::Test {
protected:
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QTemporaryDir dir_;
};

// An editor opened without a file name starts from the built-in text. Edits reach the preview
// through a timer, and only text that parses replaces the drawn document.
TEST_F(TemplateEditorTest, LivePreviewFollowsTheTextAndNamesTheBrokenLine)
{
    TemplateEditor editor(folder(), QString(), QStringLiteral("kitchen"));
    editor.show();
    EXPECT_TRUE(editor.templateValid());
    EXPECT_EQ(editor.text(), BuiltInTemplateText(QStringLiteral("kitchen")));
    EXPECT_EQ(editor.preview()->pageCount(), 1);
    const QImage before = editor.preview()->pageView()->pixmap().toImage();

    // Typing starts the preview timer; its timeout redraws over the sample data.
    editor.editor()->appendPlainText(QStringLiteral("  text bold size=20 \"ДОБАВЛЕНО [Nstol]\""));
    EXPECT_TRUE(editor.previewTimer().isActive());
    // Restarting at zero skips the typing delay. The loop ends when the timer has fired and is no
    // longer active, or gives up after 100 turns.
    editor.previewTimer().start(0);
    for (int i = 0; i < 100 && editor.previewTimer().isActive(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(editor.previewTimer().isActive());
    EXPECT_TRUE(editor.templateValid());
    EXPECT_NE(editor.preview()->pageView()->pixmap().toImage(), before);
    bool found = false;
    // The text is looked up in the laid-out document, not in the picture. [Nstol] must have become
    // 5, the value in the kitchen sample.
    for (const PlacedText& t : editor.preview()->document().pages[0].texts)
        found |= t.text == QStringLiteral("ДОБАВЛЕНО 5");
    EXPECT_TRUE(found) << "the sample data fills the new text";

    // A broken line: the preview keeps the last good document, the status names the line.
    const QImage good = editor.preview()->pageView()->pixmap().toImage();
    const int lines = editor.editor()->blockCount();
    editor.editor()->appendPlainText(QStringLiteral("  txet \"oops\""));
    // Called directly, so the result is there at once without waiting for the timer.
    editor.refreshPreview();
    EXPECT_FALSE(editor.templateValid());
    EXPECT_TRUE(editor.status()->text().contains(QString::number(lines + 1))) << editor.status()->text().toStdString();
    EXPECT_EQ(editor.editor()->extraSelections().size(), 1);
    EXPECT_EQ(editor.editor()->extraSelections()[0].cursor.blockNumber(), lines);
    // The status and the marked line report the error, while the picture stays as it was before
    // the broken line was added.
    EXPECT_EQ(editor.preview()->pageView()->pixmap().toImage(), good);
}

TEST_F(TemplateEditorTest, SavesBesideTheProgramOnlyWhenValid)
{
    TemplateEditor editor(folder(), QStringLiteral("my_receipt.tpl"), QStringLiteral("receipt"));
    QSignalSpy saved(&editor, &TemplateEditor::saved);
    EXPECT_EQ(editor.text(), BuiltInTemplateText(QStringLiteral("receipt"))) << "a missing file starts from the built-in";
    editor.setText(QStringLiteral("band title\n  text \"Свой чек [Nchet]\"\n"));
    QTest::mouseClick(editor.button(QStringLiteral("save")), Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1);
    // takeFirst() also empties the spy, so the later count of 0 means that the refused save sent
    // no further signal.
    EXPECT_EQ(saved.takeFirst().at(0).toString(), QStringLiteral("my_receipt.tpl"));
    // Reading back through ChooseTemplate shows that the file lies in the folder under its own
    // name and parses, since otherwise the choice would fall back.
    const TemplateChoice choice = ChooseTemplate(folder(), QStringLiteral("my_receipt.tpl"), QStringLiteral("receipt"));
    EXPECT_FALSE(choice.fellBack);
    EXPECT_EQ(choice.text, QStringLiteral("band title\n  text \"Свой чек [Nchet]\"\n"));

    // Broken text is not written over the good file.
    editor.setText(QStringLiteral("band nowhere\n"));
    // save() parses before it writes. The file must still hold the earlier text, which the
    // comparison with choice.text confirms.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(ChooseTemplate(folder(), QStringLiteral("my_receipt.tpl"), QStringLiteral("receipt")).text, choice.text);

    // Reopened, the editor shows the saved file; "Встроенный шаблон" brings the built-in back.
    TemplateEditor again(folder(), QStringLiteral("my_receipt.tpl"), QStringLiteral("receipt"));
    EXPECT_EQ(again.text(), choice.text);
    QTest::mouseClick(again.button(QStringLiteral("builtIn")), Qt::LeftButton);
    EXPECT_EQ(again.text(), BuiltInTemplateText(QStringLiteral("receipt")));
}

TEST_F(TemplateEditorTest, OpensABrokenFileAsItIsToMendIt)
{
    QFile f(dir_.filePath(QStringLiteral("bad.tpl")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("band title\n  text \"[open\"\n");
    f.close();
    TemplateEditor editor(folder(), QStringLiteral("bad.tpl"), QStringLiteral("receipt"));
    EXPECT_EQ(editor.text(), QStringLiteral("band title\n  text \"[open\"\n"));
    EXPECT_FALSE(editor.templateValid());
    EXPECT_TRUE(editor.status()->text().contains(QStringLiteral("2")));
}

// Screenshots for the documentation, written when TAVLO_SCREENSHOT_DIR names a folder.
TEST(DocumentScreens, DrawAtBothScreenSizes)
{
    // Without the variable the windows are still drawn and checked at both sizes; only writing the
    // pictures is left out.
    const QString outDir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    struct Size {
        int w, h;
    } sizes[] = {{1024, 768}, {1920, 1080}};
    for (const Size& s : sizes) {
        DocumentData receipt;
        ASSERT_TRUE(DocumentDataFromJson(BuiltInSampleData(QStringLiteral("receipt")), QString(), &receipt, nullptr));
        PreviewWindow preview(LayOut(MustParse(BuiltInTemplateText(QStringLiteral("receipt"))), receipt));
        // The empty action makes the print button and its queue appear in the picture while a
        // click would print nothing.
        preview.pane()->setPrintAction({QStringLiteral("receipt-80")}, QStringLiteral("receipt-80"), [](const QString&) {});
        preview.resize(s.w, s.h);
        preview.show();
        TemplateEditor editor(QDir::tempPath() + QLatin1Char('/'), QString(), QStringLiteral("day_close"));
        editor.resize(s.w, s.h);
        editor.show();
        // Lets pending layout and paint events run, so that the grabbed pictures show the finished
        // windows.
        QApplication::processEvents();
        const QPixmap a = preview.grab();
        const QPixmap b = editor.grab();
        EXPECT_EQ(a.deviceIndependentSize().toSize(), QSize(s.w, s.h));
        EXPECT_GT(Ink(a), 0.001);
        EXPECT_GT(Ink(b), 0.001);
        if (!outDir.isEmpty()) {
            // For the smaller size this gives preview-1024x768.png in the chosen folder.
            a.save(QStringLiteral("%1/preview-%2x%3.png").arg(outDir).arg(s.w).arg(s.h));
            b.save(QStringLiteral("%1/template-editor-%2x%3.png").arg(outDir).arg(s.w).arg(s.h));
        }
    }
}

}  // namespace
