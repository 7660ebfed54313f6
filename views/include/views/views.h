#pragma once
// The page views: page manager, record container view, page client window.
#include "views/container_view.h"
#include "views/page_client.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"
