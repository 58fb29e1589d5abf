#pragma once

#include <QString>

// A folder only this user can enter (0700) under the temporary folder,
// removed with everything in it when the object goes. Folders that killed
// runs of the program left behind are removed when the next one is made.
class CartellaPrivata
{
public:
    // Throws Errore when the folder cannot be made.
    CartellaPrivata();
    ~CartellaPrivata();
    CartellaPrivata(const CartellaPrivata &) = delete;
    CartellaPrivata &operator=(const CartellaPrivata &) = delete;

    const QString &percorso() const { return m_percorso; }

private:
    QString m_percorso;
};
