#pragma once
// Where a document's template comes from: the file the settings name (a bare name inside a
// program folder), else the built-in template compiled into the program.

#include "documents/Template.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavlo {

// Built-in templates (resources/templates/NAME.tpl, each with sample data NAME.json).
namespace builtin {
inline constexpr char kReceipt[] = "receipt";             // guest bill and cash movement slip
inline constexpr char kDeliveryReceipt[] = "delivery";    // delivery receipt
inline constexpr char kKitchenTicket[] = "kitchen";       // kitchen, bar and station tickets
inline constexpr char kCashMovement[] = "cash_movement";  // deposit or withdrawal slip
inline constexpr char kDayClose[] = "day_close";          // day-close (balance) report
inline constexpr char kReturn[] = "return";               // goods-return document
inline constexpr char kPriceTags[] = "price_tags";
inline constexpr char kMenuSheet[] = "menu";
inline constexpr char kCardList[] = "card_list";          // discount-card holders
inline constexpr char kTableReport[] = "table_report";    // any back-office report as a table
}  // namespace builtin

// The settings that name a template file, with the built-in template each one replaces.
struct TemplateSetting {
    const char* setting;
    const char* builtIn;
};
inline constexpr TemplateSetting kTemplateSettings[] = {
    {"EditF_Kl", builtin::kReceipt},         {"EditF_Dost", builtin::kDeliveryReceipt},
    {"EditF_Ost", builtin::kKitchenTicket},  {"EditF_ZK", builtin::kDayClose},
    {"EditF_Cenik", builtin::kPriceTags},    {"EditF_VozvraTov", builtin::kReturn},
};

QStringList BuiltInTemplateNames();
// Empty for an unknown name.
QString BuiltInTemplateText(const QString& name);
QByteArray BuiltInSampleData(const QString& name);

// The file a template setting names, or empty when the name is not a bare name or no file is
// named. A template file is never looked for outside `folder`.
QString TemplateFilePath(const QString& folder, const QString& fileName);

struct TemplateChoice {
    Template tpl;
    QString text;       // the template's text as read
    QString source;     // the file read, or ":/templates/NAME.tpl"
    bool fellBack = false;  // a file was named but could not be used
    QString problem;    // why not: the file's error, with the line for a parse error
};

// The named file in `folder` when it can be read and parsed; else the built-in template
// `builtInName` with `fellBack` and `problem` set (the caller clears the setting where the
// document's rules say so). An empty file name means the built-in template, without a fallback.
TemplateChoice ChooseTemplate(const QString& folder, const QString& fileName, const QString& builtInName);

}  // namespace tavlo
