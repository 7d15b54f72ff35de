// Paper speed: an 80 mm receipt of 30 lines to PDF (goal under 50 ms), an A4 report of 10,000
// rows to PDF (goal under 3 s). Each iteration reads the template, fills it, lays it out and
// writes the file, as the program does for every print.
#include "documents/DocumentData.h"
#include "documents/Layout.h"
#include "documents/Render.h"
#include "documents/TemplateStore.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

// Times the way from template text to a PDF on disk. Each benchmark loads the sample data of its
// template, puts generated rows under one data set name and hands the result to RenderToPdf, which
// holds the timed loop. The template text is fetched once before the loop, while parsing, layout
// and writing are repeated. main creates the QGuiApplication before the benchmarks run, because Qt
// needs it for fonts.
void RenderToPdf(benchmark::State& state, const QString& templateName, const DocumentData& data)
{
    // Removed with its contents when the function returns. Each iteration writes to the same path,
    // so only one PDF exists at a time.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    const QString text = BuiltInTemplateText(templateName);
    int pages = 0;
    for (auto _ : state) {
        TemplateError error;
        const auto tpl = ParseTemplate(text, &error);
        const LaidOutDocument doc = LayOut(*tpl, data);
        QString problem;
        if (!WritePdf(doc, path, &problem)) {
            state.SkipWithError("PDF not written");
            return;
        }
        // The counter shows the page count of the last iteration.
        pages = doc.pages.size();
    }
    state.counters["pages"] = pages;
}

void BM_Receipt80Of30Lines(benchmark::State& state)
{
    DocumentData data;
    // The sample goes in first and supplies everything outside the lines; the generated set is
    // inserted after it.
    DocumentDataFromJson(BuiltInSampleData(QStringLiteral("receipt")), QString(), &data, nullptr);
    DataSet lines;
    lines.fields = {QStringLiteral("nam_bludo"), QStringLiteral("porc_bludo"), QStringLiteral("edizm_bludo"),
                    QStringLiteral("kol_bludo"), QStringLiteral("cena"), QStringLiteral("summa")};
    // Values follow the order of the fields above. Quantities cycle through 1 to 3 and the sum is
    // derived from them: i = 4 gives 2 and 640,00.
    for (int i = 0; i < 30; ++i)
        lines.addRow({QStringLiteral("Блюдо дня № %1 с гарниром").arg(i + 1), QStringLiteral("250"), QStringLiteral("г"),
                      QString::number(i % 3 + 1), QStringLiteral("320,00"), QStringLiteral("%1,00").arg(320 * (i % 3 + 1))});
    data.dataSets.insert(QStringLiteral("Chek"), lines);
    RenderToPdf(state, QStringLiteral("receipt"), data);
}
BENCHMARK(BM_Receipt80Of30Lines)->Unit(benchmark::kMillisecond);

void BM_A4ReportOf10000Rows(benchmark::State& state)
{
    DocumentData data;
    DocumentDataFromJson(BuiltInSampleData(QStringLiteral("table_report")), QString(), &data, nullptr);
    DataSet rows;
    rows.fields = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4"),
                   QStringLiteral("p5"), QStringLiteral("p6")};
    // Quantities cycle through 1 to 17: i = 16 gives 17 and 3060,00.
    for (int i = 0; i < 10000; ++i)
        rows.addRow({QStringLiteral("Позиция меню %1").arg(i + 1), QStringLiteral("Горячее"), QString::number(i % 17 + 1),
                     QStringLiteral("180,00"), QStringLiteral("%1,00").arg(180 * (i % 17 + 1)), QStringLiteral("0,00")});
    data.dataSets.insert(QStringLiteral("Rows"), rows);
    RenderToPdf(state, QStringLiteral("table_report"), data);
}
// Exactly three iterations, instead of a number the library picks by elapsed time.
BENCHMARK(BM_A4ReportOf10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which reads the variable as it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
