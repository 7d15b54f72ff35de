#pragma once
// What a document is filled with: variables (always texts), data sets (rows of named fields),
// the names of objects to hide, and pictures by name. Every printing caller builds one of these.

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QList>

namespace tavlo {

enum class PageKind { Roll58, Roll80, A4 };

struct DataSet {
    QStringList fields;
    QList<QStringList> rows;  // each row holds one text per field, in the order of `fields`

    int rowCount() const { return rows.size(); }
    // Empty for an unknown field or a row out of range.
    QString value(int row, const QString& field) const;
    void addRow(const QStringList& values) { rows.push_back(values); }
};

struct DocumentData {
    QHash<QString, QString> variables;
    QHash<QString, DataSet> dataSets;
    QSet<QString> hidden;          // named objects not shown; names the template lacks are ignored
    QHash<QString, QImage> images; // pictures by the name an image object asks for

    void setVariable(const QString& name, const QString& value) { variables.insert(name, value); }
    void hide(const QString& name, bool hidden = true);
};

// {"variables": {name: text}, "datasets": {name: {"fields": [...], "rows": [[...], ...]}} or
// {name: [{field: text, ...}, ...]}, "hidden": [names], "images": {name: file}}. Image files are
// read relative to `baseFolder`. False with `error` set when the JSON is not such an object.
bool DocumentDataFromJson(const QByteArray& json, const QString& baseFolder, DocumentData* out, QString* error);

}  // namespace tavlo
