-- Plain text has no marks of its own: a header becomes its line with a rule
-- beneath (= for a section, - below it), and code that would not read as
-- itself without its marks (a lone "> " or "==", a piece that starts or ends
-- on a blank or a comma, a comment such as the mark
-- "# zelhost: fails") stands in double quotes.
function Header(h)
  local text = pandoc.utils.stringify(h)
  local rule = (h.level <= 2 and "=" or "-"):rep(utf8.len(text))
  return pandoc.Plain({pandoc.Str(text), pandoc.LineBreak(), pandoc.Str(rule)})
end

function Code(c)
  local t = c.text
  if not t:find("[%w\128-\255]") or t:find("^[%s,;:]") or t:find("^# ") or t:find("[%s,;:]$") then
    return pandoc.Str('"' .. t .. '"')
  end
end
