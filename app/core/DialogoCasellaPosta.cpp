/*
 * Lets the user type the mailbox place, a Maildir folder or an mbox file, or choose it through a
 * folder picker or a file picker. accept checks the place with MotivoCasellaNonValida and keeps
 * the dialog open, showing the reason, until the check passes. SelezionaCasellaPosta runs the
 * dialog modally, or passes the request to the function installed by ImpostaSelettoreCasella when
 * one is set.
 */
#include "DialogoCasellaPosta.h"

#include "CasellaPosta.h"
#include "Messaggi.h"
#include "Selettori.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Created on first use and empty until a selector is installed.
SelettoreCasella &selettoreCasella()
{
    static SelettoreCasella s;
    return s;
}
} // namespace

DialogoCasellaPosta::DialogoCasellaPosta(const QString &attuale, const QString &motivo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoCasellaPosta"));
    setWindowTitle(QStringLiteral("Accesso alla posta"));
    auto *etichetta = new QLabel(QStringLiteral("&Casella di posta (cartella Maildir o file mbox):"), this);
    txtCasella = new QLineEdit(QDir::toNativeSeparators(attuale), this);
    txtCasella->setObjectName(QStringLiteral("txtCasella"));
    txtCasella->setAccessibleName(QStringLiteral("Casella di posta"));
    txtCasella->setMinimumWidth(380);
    etichetta->setBuddy(txtCasella);
    lblMotivo = new QLabel(this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setWordWrap(true);
    lblMotivo->setTextFormat(Qt::PlainText);
    lblMotivo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *cmdCartella = new QPushButton(QStringLiteral("Ca&rtella..."), this);
    cmdCartella->setObjectName(QStringLiteral("cmdCartella"));
    auto *cmdFile = new QPushButton(QStringLiteral("&File..."), this);
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->setObjectName(QStringLiteral("pulsanti"));

    auto *riga = new QHBoxLayout;
    riga->addWidget(txtCasella, 1);
    riga->addWidget(cmdCartella);
    riga->addWidget(cmdFile);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMotivo);
    layout->addWidget(etichetta);
    layout->addLayout(riga);
    layout->addWidget(pulsanti);
    MostraMotivo(motivo);

    connect(cmdCartella, &QPushButton::clicked, this, [this] {
        // For a folder, the picker opens in that folder; for a file or a missing place, it opens
        // in the parent folder.
        const QFileInfo luogo(LuogoIniziale());
        const QString scelta = SelezionaCartella(this, QStringLiteral("Cartella Maildir"),
                                                 luogo.isDir() ? luogo.filePath() : luogo.path());
        if (!scelta.isEmpty())
            txtCasella->setText(QDir::toNativeSeparators(scelta));
    });
    connect(cmdFile, &QPushButton::clicked, this, [this] {
        const QString scelta = SelezionaFile(this, QStringLiteral("File mbox"), QString(), LuogoIniziale());
        if (!scelta.isEmpty())
            txtCasella->setText(QDir::toNativeSeparators(scelta));
    });
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DialogoCasellaPosta::Posizione() const
{
    // The text is trimmed and converted to '/' separators, so that checks and saved settings see
    // one form.
    return QDir::fromNativeSeparators(txtCasella->text().trimmed());
}

void DialogoCasellaPosta::accept()
{
    const QString motivo = MotivoCasellaNonValida(Posizione());
    if (motivo.isEmpty()) {
        QDialog::accept();
        return;
    }
    // Refused: the user reads why and chooses again in the same dialog.
    const QPointer<DialogoCasellaPosta> io(this);
    MostraMessaggio(motivo + QStringLiteral("\n\nScegliere una cartella Maildir (con le sottocartelle cur, new e tmp) "
                                            "o un file mbox."),
                    Icona::Esclamativa);
    if (!io)
        return;
    MostraMotivo(motivo);
    txtCasella->setFocus();
    txtCasella->selectAll();
}

void DialogoCasellaPosta::MostraMotivo(const QString &motivo)
{
    lblMotivo->setText(motivo);
    lblMotivo->setVisible(!motivo.isEmpty());
}

// The place in the box, or the nearest folder above it that still exists:
// the pickers open there.
QString DialogoCasellaPosta::LuogoIniziale() const
{
    // An empty box gives the home folder. Otherwise the method climbs parent folders until it
    // finds one that exists. For example, a missing /a/b/c.mbox gives /a/b if that exists.
    // Reaching the root, where the parent equals itself, also gives the home folder.
    if (Posizione().isEmpty())
        return QDir::homePath();
    QString luogo = QFileInfo(Posizione()).absoluteFilePath();
    while (!QFileInfo::exists(luogo)) {
        const QString sopra = QFileInfo(luogo).absolutePath();
        if (sopra == luogo)
            return QDir::homePath();
        luogo = sopra;
    }
    return luogo;
}

void ImpostaSelettoreCasella(SelettoreCasella s)
{
    selettoreCasella() = std::move(s);
}

// Returns the trimmed place the user chose, or an empty string on cancel. When a selector is set,
// the dialog is not created at all.
QString SelezionaCasellaPosta(const QString &attuale, const QString &motivo)
{
    if (selettoreCasella())
        return selettoreCasella()(attuale, motivo);
    DialogoCasellaPosta dialogo(attuale, motivo);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.Posizione();
}
