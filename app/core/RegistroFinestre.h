#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QMdiArea;

// One instance per window kind. Child windows live in the main window's MDI
// area; top-level windows have no parent so they outlive the main window.
// Without an area (tests) every window is shown top-level.
class RegistroFinestre
{
public:
    enum class Tipo { Figlia, Principale };
    // A working window's load first reloads the settings file into the
    // shared state, so a file changed since start-up is what it sees.
    enum class Caricamento { Semplice, RicaricaImpostazioni };
    using Fabbrica = std::function<QWidget *()>;

    static void Registra(const QString &nome, Fabbrica fabbrica, Tipo tipo = Tipo::Figlia,
                         Caricamento caricamento = Caricamento::Semplice);
    static bool Registrata(const QString &nome);

    // Shows the one instance of the kind, creating (loading) it when needed,
    // and raises it. nullptr when the kind is not registered.
    static QWidget *Apri(const QString &nome);
    // The open instance, or nullptr.
    static QWidget *Trova(const QString &nome);

    template<typename T>
    static T *Apri(const QString &nome) { return qobject_cast<T *>(Apri(nome)); }

    // Grows the window's frame (or the window, top-level) to what its controls
    // ask for now, after some were shown; a frame of the main window's area
    // would otherwise squeeze them.
    static void CresciPerIlContenuto(QWidget *finestra);

    // What is moved, sized, hidden and closed for a window: the frame the
    // main window's area gave it, or the window itself outside the area.
    static QWidget *Cornice(QWidget *finestra);

    static void ImpostaArea(QMdiArea *area);
    static QMdiArea *Area();
    // Moves a child window to the top-left corner of the main window's client area.
    static void PortaInAltoASinistra(QWidget *finestra);
    // The same, once, when the window is first shown (its frame is there by
    // then), at a margin in twips; later shows leave it where the user put it.
    static void InAltoASinistraAllaPrimaApertura(QWidget *finestra, int margineTwips = 0);
};
