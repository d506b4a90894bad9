#pragma once
// TFormTervaneVisionOnline: the maker's online page. The page itself opens
// in the user's web browser; the window keeps its placement slot.

#include <QWidget>
#include <string>

#include "picking/qt/window_services.h"

class TFormTervaneVisionOnline : public QWidget {
public:
    explicit TFormTervaneVisionOnline(tv::WindowServices services, std::string siteAddress);
    ~TFormTervaneVisionOnline() override;

    // Sets the caption, and with p_afficher opens the online page.
    void Afficher(bool p_afficher, const std::string& p_caption);
    bool f_afficher = false;
    // The address last asked for (empty until Afficher).
    const std::string& PageAddress() const { return page_; }

private:
    static std::string GetAleaString();

    tv::WindowServices services_;
    std::string site_;
    std::string page_;
};
