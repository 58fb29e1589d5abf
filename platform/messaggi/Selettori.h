#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder picker: the chosen folder, "" when cancelled. It opens in
// cartellaIniziale when given, else with the folder chosen last selected, or
// at the user's home.
QString SelezionaCartella(QWidget *proprietario, const QString &richiesta,
                          const QString &cartellaIniziale = QString());
// The file picker: the chosen file, "" when cancelled. It opens in
// cartellaIniziale (a folder or a file to preselect) when given.
QString SelezionaFile(QWidget *proprietario, const QString &titolo, const QString &filtro = QString(),
                      const QString &cartellaIniziale = QString());

// Tests answer the pickers; an empty function restores the dialogs.
using SelettoreCartella = std::function<QString(const QString &richiesta)>;
using SelettoreFile = std::function<QString(const QString &titolo, const QString &filtro)>;
void ImpostaSelettoreCartella(SelettoreCartella selettore);
void ImpostaSelettoreFile(SelettoreFile selettore);
