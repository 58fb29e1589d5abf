#pragma once

#include <QGroupBox>
#include <QPdfDocument>

class QPdfView;

// The frame "fraAnteprima" with the view "WebBrowser": a PDF, all its pages
// fitted to the width, shown beside a window's lists. Hidden until a
// document is shown.
class AnteprimaPdf : public QGroupBox
{
    Q_OBJECT

public:
    // The title is also what a screen reader says for the view.
    AnteprimaPdf(const QString &titolo, QWidget *genitore);

    // Shows the document; on an error the preview is stopped and the caller
    // tells the user.
    QPdfDocument::Error Mostra(const QString &percorso);
    void Ferma();
    QPdfView *Vista() const { return WebBrowser; }

private:
    // The view first: it goes before the document it shows.
    QPdfView *WebBrowser;
    QPdfDocument *m_documento;
};
