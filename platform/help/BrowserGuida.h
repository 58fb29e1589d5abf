#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

// Shows the pages of a help collection (qthelp:// addresses).
class BrowserGuida : public QTextBrowser
{
    Q_OBJECT
public:
    BrowserGuida(QHelpEngineCore *motore, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngineCore *m_motore;
};
