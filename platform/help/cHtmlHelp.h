#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class VisualizzatoreGuida;

// The program's help object. HelpFile names a Qt help collection (.qhc);
// a text after "::/" is not used here. Each help context number is the id of
// a keyword of the collection. Every call shows the help window and returns
// it, or nullptr when it could not show what was asked (the window then
// shows why).
class cHtmlHelp : public QObject
{
    Q_OBJECT
public:
    explicit cHtmlHelp(QObject *parent = nullptr);
    ~cHtmlHelp() override;

    // The window that owns the help window.
    QPointer<QWidget> hWnd;
    QString HelpFile;

    QWidget *DisplayTOC();
    QWidget *DisplayIndex(const QString &sKeyWord);
    QWidget *HelpContext(qint32 TopicNum);

    // The open help window, or nullptr.
    VisualizzatoreGuida *Visualizzatore() const;

    // The compiled collection of this build: next to the program, else where
    // the build wrote it.
    static QString CollezionePredefinita();

private:
    VisualizzatoreGuida *visualizzatore();

    QPointer<VisualizzatoreGuida> m_visualizzatore;
};
