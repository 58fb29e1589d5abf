#pragma once

#include <QUrl>
#include <QWidget>

class BrowserGuida;
class QHelpEngine;
class QLineEdit;
class QTabWidget;

// The help window of one help collection: table of contents and index on
// the left, the topic on the right.
class VisualizzatoreGuida : public QWidget
{
    Q_OBJECT
public:
    VisualizzatoreGuida(const QString &collezione, QWidget *proprietario = nullptr);
    ~VisualizzatoreGuida() override;

    const QString &Collezione() const { return m_collezione; }
    // False when the collection could not be opened (the window says why).
    bool Aperta() const { return m_aperta; }
    QHelpEngine *Motore() const { return m_motore; }

    void MostraSommario();
    void MostraIndice(const QString &chiave);
    void MostraArgomento(const QUrl &argomento);
    // The help's own error, shown in place of a topic.
    void MostraErrore(const QString &testo);
    QUrl ArgomentoCorrente() const;

private:
    void mostraPrimoArgomento();
    void presenta();

    QString m_collezione;
    QHelpEngine *m_motore;
    bool m_aperta = false;
    // Contents or index asked for before any topic: the first topic follows
    // as soon as the contents are read.
    bool m_attesaPrimoArgomento = false;
    QTabWidget *m_schede;
    QLineEdit *m_cercaIndice;
    BrowserGuida *m_argomento;
};
