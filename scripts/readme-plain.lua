-- Plain text has no marks of its own: a header becomes its line with a rule
-- beneath (= for a section, - below it), and code that would not read as
-- itself without its marks (a lone "> " or "==", a piece that starts or ends
-- on a blank or a comma, a comment such as the mark
-- "# zelhost: fails") stands in quotes: double ones, or single ones around a
-- double quote. A code span that the Markdown wraps keeps one blank where
-- the line broke, not the next line's indent, so that it reads (and a
-- search finds it) as typed.
function Header(h)
  local text = pandoc.utils.stringify(h)
  local rule = (h.level <= 2 and "=" or "-"):rep(utf8.len(text))
  return pandoc.Plain({pandoc.Str(text), pandoc.LineBreak(), pandoc.Str(rule)})
end

function Code(c)
  local t = c.text:gsub("%s+", " ")
  if not t:find("[%w\128-\255]") or t:find("^[%s,;:]") or t:find("^# ") or t:find("[%s,;:]$") then
    local quote = t:find('"') and "'" or '"'
    return pandoc.Str(quote .. t .. quote)
  end
  c.text = t
  return c
end
