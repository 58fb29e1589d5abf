#pragma once

#include "BancoArchiviazione.h"
#include "ControlliDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Selettori.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

// What the tests of one filing window share: a new archive, the message
// boxes recorded and the window opened as the menu opens it, its controls
// by name, and the folder chooser answered.
template<typename F>
class ProvaFinestra
{
protected:
    std::unique_ptr<BancoArchiviazione> m_banco;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    QPointer<F> m_finestra;
    QString m_richiesta; // the chooser's last question

    // A new archive and recorder, then the window; false when the window
    // did not open or did not become active.
    bool apri(const QString &nome)
    {
        m_banco = std::make_unique<BancoArchiviazione>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
        return apriFinestra(nome);
    }

    // The window again, on the same archive.
    bool apriFinestra(const QString &nome)
    {
        m_finestra = RegistroFinestre::Apri<F>(nome);
        return m_finestra && QTest::qWaitForWindowActive(m_finestra);
    }

    // Closes the window and waits until it is gone, then drops the archive.
    void chiudi()
    {
        if (m_finestra)
            m_finestra->close();
        QTRY_VERIFY(!m_finestra);
        ImpostaSelettoreCartella({});
        ImpostaSelettoreFile({});
        m_messaggi.reset();
        m_banco.reset();
    }

    template<typename T = QLineEdit>
    T *c(const char *nome) const
    {
        return figlio<T>(m_finestra, nome);
    }

    void clic(const char *nome) { QTest::mouseClick(c<QPushButton>(nome), Qt::LeftButton); }

    // Presses the button with the folder chooser answering cartella (and so
    // on until the next choice); returns what the chooser was asked.
    QString scegliDa(const char *pulsante, const QString &cartella)
    {
        ImpostaSelettoreCartella([this, cartella](const QString &richiesta) {
            m_richiesta = richiesta;
            return cartella;
        });
        m_richiesta.clear();
        clic(pulsante);
        return m_richiesta;
    }

    QString righe() const { return m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM Posta")); }
};
