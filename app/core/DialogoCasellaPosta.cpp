#include "DialogoCasellaPosta.h"

#include "Selettori.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
SelettoreCasella &selettoreCasella()
{
    static SelettoreCasella s;
    return s;
}
} // namespace

DialogoCasellaPosta::DialogoCasellaPosta(const QString &attuale, QWidget *parent)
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
    layout->addWidget(etichetta);
    layout->addLayout(riga);
    layout->addWidget(pulsanti);

    const auto iniziale = [this] {
        const QFileInfo info(txtCasella->text());
        return info.exists() ? info.absolutePath() : QDir::homePath();
    };
    connect(cmdCartella, &QPushButton::clicked, this, [this, iniziale] {
        const QString scelta = SelezionaCartella(this, QStringLiteral("Cartella Maildir"), iniziale());
        if (!scelta.isEmpty())
            txtCasella->setText(QDir::toNativeSeparators(scelta));
    });
    connect(cmdFile, &QPushButton::clicked, this, [this, iniziale] {
        const QString scelta = SelezionaFile(this, QStringLiteral("File mbox"), QString(), iniziale());
        if (!scelta.isEmpty())
            txtCasella->setText(QDir::toNativeSeparators(scelta));
    });
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DialogoCasellaPosta::Posizione() const
{
    return QDir::fromNativeSeparators(txtCasella->text().trimmed());
}

void ImpostaSelettoreCasella(SelettoreCasella s)
{
    selettoreCasella() = std::move(s);
}

QString SelezionaCasellaPosta(const QString &attuale)
{
    if (selettoreCasella())
        return selettoreCasella()(attuale);
    DialogoCasellaPosta dialogo(attuale);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.Posizione();
}
