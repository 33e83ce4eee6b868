#pragma once

#include "store/TQuery.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

// One entry loaded for editing. Changes stay pending until posted; closing drops them.
class TEditQuery : public TQuery
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };

    using TQuery::TQuery;

    State state() const;
    bool isEmpty() const { return m_fields.isEmpty(); }
    QString fieldText(const QString& name) const;
    // Starts an edit of the row; a change to the value it already has is no change.
    void setFieldText(const QString& name, const QString& value);
    // Writes the changed columns to the table row with the same ID; stays in Edit on failure.
    void post();
    void cancel();

signals:
    void fieldsChanged();

protected:
    void load(QSqlQuery& rows) override;
    void clear() override;

private:
    QStringList m_names;
    QHash<QString, QVariant> m_fields;
    QHash<QString, QVariant> m_saved;
};
