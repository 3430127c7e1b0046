/* Brindlework responsive tabs (needs jQuery 2.1.1).
   Each tab control is a "div.cd-tabs" holding a navigation list of links and a content
   list. A link and its content item share the same data-content value
   ("brindletabs_1", "brindletabs_2", ...); the class "selected" marks the link and the
   item shown. */
(function ($) {
    'use strict';

    function contentItems($tabs) {
        // Only the control's own items: a tab may itself hold another tab control.
        return $tabs.find('.cd-tabs-content').first().children('li[data-content]');
    }

    function navigationLinks($tabs) {
        return $tabs.find('.cd-tabs-navigation').first().find('a[data-content]');
    }

    function withContent($elements, name) {
        // Compared as text, so that no value can be mistaken for a selector.
        return $elements.filter(function () {
            return $(this).attr('data-content') === name;
        });
    }

    function selectTab($tabs, name) {
        var $item = withContent(contentItems($tabs), name);
        if (!$item.length) {
            return;
        }
        var $links = navigationLinks($tabs);
        $links.removeClass('selected');
        withContent($links, name).addClass('selected');
        contentItems($tabs).removeClass('selected');
        $item.addClass('selected');
    }

    $(function () {
        // A control whose markup marks no tab starts with its first one.
        $('.cd-tabs').each(function () {
            var $tabs = $(this);
            if (!navigationLinks($tabs).filter('.selected').length) {
                selectTab($tabs, navigationLinks($tabs).first().attr('data-content'));
            }
        });

        $(document).on('click', '.cd-tabs-navigation a[data-content]', function (event) {
            // The links point to "#0": keep the page where it is.
            event.preventDefault();
            var $link = $(this);
            selectTab($link.closest('.cd-tabs'), $link.attr('data-content'));
        });
    });
}(jQuery));
