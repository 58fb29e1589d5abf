#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class CZozirorTabelle;
class QWidget;

// The lookup of a window: the window makes one (it becomes its child) and
// starts it as often as it likes. Each start runs the query on the archive
// database of the loaded settings; a query that fails is told to the user.
// A start replaces the lookup of this object still open, whose answer is
// then dropped. The answer reaches the handler only while the window lives;
// the handler may close or delete the window, or start the next lookup.
class ZozirorFinestra : public QObject
{
    Q_OBJECT

public:
    // The chosen row (one text per column) or, on Annulla, two empty texts.
    using Risposta = std::function<void(const QStringList &valori)>;

    explicit ZozirorFinestra(QWidget *finestra);
    ~ZozirorFinestra() override;

    // Opens the lookup of sql, its "?" bound to parametri in order, with the
    // caption titolo. False when the query failed (the user has been told).
    bool Avvia(const QString &sql, const QString &titolo, Risposta risposta,
               const QVariantList &parametri = {});
    // True while a lookup started here waits for its answer.
    bool InAttesa() const;

private:
    void rilascia();
    void onValoreDiRitorno(const QStringList &valori);

    QPointer<CZozirorTabelle> m_zoziror;
    Risposta m_risposta;
};
