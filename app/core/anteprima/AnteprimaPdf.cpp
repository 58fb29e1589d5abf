#include "AnteprimaPdf.h"

#include <QPdfView>
#include <QVBoxLayout>

AnteprimaPdf::AnteprimaPdf(const QString &titolo, QWidget *genitore)
    : QGroupBox(titolo, genitore)
    , WebBrowser(new QPdfView(this))
    , m_documento(new QPdfDocument(this))
{
    setObjectName(QStringLiteral("fraAnteprima"));
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setAccessibleName(titolo);
    WebBrowser->setDocument(m_documento);
    WebBrowser->setPageMode(QPdfView::PageMode::MultiPage);
    WebBrowser->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // Always there: a page fitted to the width about as tall as the view would
    // otherwise show and hide the bar for ever, each time changing the width.
    WebBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WebBrowser->hide();
    auto *dentro = new QVBoxLayout(this);
    dentro->addWidget(WebBrowser);
}

QPdfDocument::Error AnteprimaPdf::Mostra(const QString &percorso)
{
    m_documento->close();
    const QPdfDocument::Error errore = m_documento->load(percorso);
    if (errore != QPdfDocument::Error::None) {
        Ferma();
        return errore;
    }
    WebBrowser->show();
    return errore;
}

void AnteprimaPdf::Ferma()
{
    WebBrowser->hide();
    m_documento->close();
}
