/*
 * Reads the data of a document from JSON and looks up single values in it. Parsing fills a local
 * object with variables, data sets, hidden names and images, and hands it over only at the end, so
 * a failed parse leaves the caller's object alone. Data sets written in either notation come out
 * as the same field list and rows of text, which the lookup addresses by row number and field
 * name.
 */
#include "documents/DocumentData.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavlo {

QString DataSet::value(int row, const QString& field) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const int column = fields.indexOf(field);
    if (column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

void DocumentData::hide(const QString& name, bool hide)
{
    if (hide)
        hidden.insert(name);
    else
        hidden.remove(name);
}

namespace {

// Numbers and booleans in a data file are taken as the text they show.
QString JsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    // Fifteen significant digits keep 0.1 as 0.1 instead of showing the tail of its binary form.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

DataSet DataSetFromJson(const QJsonValue& v)
{
    DataSet set;
    QJsonArray rows;
    if (v.isObject()) {
        for (const QJsonValue& f : v.toObject().value(QLatin1String("fields")).toArray())
            set.fields << f.toString();
        rows = v.toObject().value(QLatin1String("rows")).toArray();
    } else {
        rows = v.toArray();
    }
    // The field list must be complete before any row is turned into text, since object rows are
    // written out in its order. With rows {a} and {a, b} the fields are a and b, and the first row
    // gets an empty text for b.
    for (const QJsonValue& r : rows) {
        if (r.isObject()) {
            const QJsonObject o = r.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                if (!set.fields.contains(it.key()))
                    set.fields << it.key();
        }
    }
    for (const QJsonValue& r : rows) {
        QStringList values;
        if (r.isArray()) {
            // An array row is taken by position and may be shorter than the field list; the lookup
            // returns an empty text for the fields it lacks.
            for (const QJsonValue& c : r.toArray())
                values << JsonText(c);
        } else {
            const QJsonObject o = r.toObject();
            for (const QString& f : set.fields)
                values << JsonText(o.value(f));
        }
        set.rows.push_back(values);
    }
    return set;
}

}  // namespace

bool DocumentDataFromJson(const QByteArray& json, const QString& baseFolder, DocumentData* out, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = pe.error != QJsonParseError::NoError
                         ? QStringLiteral("offset %1: %2").arg(pe.offset).arg(pe.errorString())
                         : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = doc.object();
    DocumentData data;
    const QJsonObject vars = root.value(QLatin1String("variables")).toObject();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        data.variables.insert(it.key(), JsonText(it.value()));
    const QJsonObject sets = root.value(QLatin1String("datasets")).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it)
        data.dataSets.insert(it.key(), DataSetFromJson(it.value()));
    for (const QJsonValue& h : root.value(QLatin1String("hidden")).toArray())
        data.hidden.insert(h.toString());
    const QJsonObject images = root.value(QLatin1String("images")).toObject();
    const QDir base(baseFolder);
    for (auto it = images.begin(); it != images.end(); ++it) {
        QImage img(base.filePath(it.value().toString()));
        // A picture that cannot be read is left out, and the call still succeeds.
        if (!img.isNull())
            data.images.insert(it.key(), img);
    }
    *out = std::move(data);
    return true;
}

}  // namespace tavlo
