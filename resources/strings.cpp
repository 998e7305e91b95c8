/*
 * Gives the About command's text; other ids yield empty text.
 */
#include "resources/strings.h"

#include "resources/resource_ids.h"

std::string LoadResourceString(int id)
{
    if (id == IDS_ABOUTBOX) {
        return "&About Korvel...";
    }
    return {};
}
