#pragma once

// A window that may refuse to close. Every window is asked before any
// closes (see ChiudiFinestre); a refusal tells the user why.
class FinestraChiudibile
{
public:
    virtual ~FinestraChiudibile() = default;
    virtual bool PuoChiudere() = 0;
};
