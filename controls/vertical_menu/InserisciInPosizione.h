#pragma once

#include <memory>
#include <vector>

// Adds an element at a 1-based place as the menu's collections do: at the
// end when empty or at count + 1 (or past it), first at place 1 or below,
// otherwise after element place - 1.
template<typename T>
void InserisciInPosizione(std::vector<std::unique_ptr<T>> &elementi, int posizione, std::unique_ptr<T> elemento)
{
    const int n = int(elementi.size());
    if (n == 0 || posizione >= n + 1)
        elementi.push_back(std::move(elemento));
    else if (posizione <= 1)
        elementi.insert(elementi.begin(), std::move(elemento));
    else
        elementi.insert(elementi.begin() + (posizione - 1), std::move(elemento));
}
