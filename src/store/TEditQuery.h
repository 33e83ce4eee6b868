#pragma once

#include "store/Sql.h"
#include "store/TQuery.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

// One entry loaded for editing: the edit record. Changes stay pending until posted; closing drops them.
class TEditQuery : public TQuery
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };

    using TQuery::TQuery;

    State state() const;
    bool isEmpty() const { return m_fields.isEmpty(); }

    // The two fields a user edits. Setting one starts an edit of the row; a change to the value it
    // already has is no change.
    QString biaoTi() const { return fieldText(Sql::ColumnBiaoTi); }
    void setBiaoTi(const QString& value) { setFieldText(Sql::ColumnBiaoTi, value); }
    QString lumoNR() const { return fieldText(Sql::ColumnLumoNR); }
    void setLumoNR(const QString& value) { setFieldText(Sql::ColumnLumoNR, value); }

    // Writes the changed columns to the table row with the same ID; stays in Edit on failure.
    void post();
    void cancel();

signals:
    // The fields were loaded, dropped or put back; not sent for the setters' own changes.
    void fieldsChanged();

protected:
    void load(QSqlQuery& rows) override;
    void clear() override;

private:
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& value);

    QStringList m_names;
    QHash<QString, QVariant> m_fields;
    QHash<QString, QVariant> m_saved;
};
