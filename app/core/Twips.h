#pragma once

class QWidget;

// Twips of the window layouts (1440 per inch) as pixels at the screen's logical DPI.
int Twips(int twips, const QWidget *riferimento = nullptr);
